// The page's own behaviour around the game (the module and the art packages
// are stand-ins here): fitting, the pictures' density, the loading screen and
// the first tap, the back button, the game's end, and the grown-ups' check.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { PNG } from "pngjs";

import { FIXTURES, ROOT, launch, numberFromWords, serve, waitFor, watchConsole } from "./support.mjs";

const WEB = `${ROOT}/web`;

// What the page loads beside the stand-in module, made here (no pictures in
// the repository): the icons, and an empty wasm module and data (the game's and
// the picture sets') for its preloads.
function stubBuildFiles() {
    const dir = mkdtempSync(join(tmpdir(), "ovf-stub-build-"));
    mkdirSync(join(dir, "icons"));
    for (const n of [192, 512]) {
        const png = new PNG({ width: n, height: n });
        png.data.fill(200);
        writeFileSync(join(dir, `icons/ovenfrolic-${n}.png`), PNG.sync.write(png));
    }
    writeFileSync(join(dir, "ovenfrolic.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    writeFileSync(join(dir, "ovenfrolic.data"), "");
    for (const d of ["1x", "2x"]) writeFileSync(join(dir, `art-${d}.data`), "");
    // The files after the title: none.
    for (const name of ["later", "art-1x-later", "art-2x-later"]) {
        writeFileSync(join(dir, `${name}.json`), JSON.stringify({ files: [], remote_package_size: 0 }));
        writeFileSync(join(dir, `${name}.data`), "");
    }
    return dir;
}

describe("page shell", () => {
    let server;
    let browser;
    let stubDir;
    before(async () => {
        stubDir = stubBuildFiles();
        server = await serve([["/", FIXTURES], ["/", stubDir], ["/", WEB]]);
        browser = await launch({ autoplay: false });
    });
    after(async () => {
        await browser?.close();
        await server?.close();
        rmSync(stubDir, { recursive: true, force: true });
    });

    async function open(viewport = { width: 400, height: 800, deviceScaleFactor: 1 }) {
        const page = await browser.newPage();
        const seen = watchConsole(page);
        await page.setViewport({ ...viewport, hasTouch: true, isMobile: true });
        await page.goto(`${server.url}/index.html`);
        await waitFor(page, () => !document.getElementById("start-button").disabled);
        return { page, seen };
    }

    async function tapStart(page) {
        await waitFor(page, () => !document.getElementById("start-button").disabled);
        const box = await (await page.$("#start-button")).boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        await waitFor(page, () => window.stubModule.running);
    }

    test("the canvas fills the window, backed by device pixels; the panels follow the box", async () => {
        const cases = [
            { width: 1000, height: 600, deviceScaleFactor: 1, box: 400 },
            { width: 390, height: 844, deviceScaleFactor: 3, box: 390 },
            { width: 600, height: 900, deviceScaleFactor: 2, box: 600 },
        ];
        for (const c of cases) {
            const { page } = await open(c);
            const got = await page.evaluate(() => {
                const r = document.getElementById("canvas").getBoundingClientRect();
                const cv = document.getElementById("canvas");
                return {
                    css: [r.width, r.height], left: r.left, top: r.top,
                    backing: [cv.width, cv.height],
                    touchAction: getComputedStyle(cv).touchAction,
                    unit: getComputedStyle(document.getElementById("stage")).getPropertyValue("--unit"),
                };
            });
            assert.deepEqual(got.css, [c.width, c.height], `css size at ${c.width}x${c.height}`);
            assert.equal(got.left, 0);
            assert.equal(got.top, 0);
            assert.deepEqual(got.backing, [c.width, c.height].map((v) => v * c.deviceScaleFactor));
            assert.equal(got.touchAction, "none");
            assert.equal(got.unit.trim(), `${(c.box / 100).toFixed(2)}px`);
            await page.close();
        }
    });

    test("the pictures come at the screen's density, one set only, before the game", async () => {
        for (const [dpr, want] of [[1, "1x"], [1.25, "1x"], [1.5, "2x"], [3, "2x"]]) {
            const { page, seen } = await open({ width: 400, height: 800, deviceScaleFactor: dpr });
            const loaded = await page.evaluate(() => window.stubArt);
            assert.deepEqual(loaded, { sets: [want], beforeTheGame: true }, `at ${dpr}x`);
            const preloaded = await page.evaluate(() => [...document.querySelectorAll(
                "link[rel=preload]")].map((l) => l.getAttribute("href")).filter((h) => h.startsWith("art-")));
            assert.deepEqual(preloaded, [`art-${want}.js`, `art-${want}.data`], `preloaded at ${dpr}x`);
            assert.deepEqual(seen.error, []);
            await page.close();
        }
    });

    test("loading shows the icon and a bar, never bytes, then a big play button", async () => {
        const page = await browser.newPage();
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true,
            isMobile: true });
        // Caught before the module is ready: the bar stands where it got to.
        await page.evaluateOnNewDocument(() => {
            window.ovfSeenWhileLoading = [];
            const look = () => {
                const fill = document.getElementById("start-progress-fill");
                const start = document.getElementById("start");
                if (fill && !start.classList.contains("ready"))
                    window.ovfSeenWhileLoading.push({ width: fill.style.width,
                        text: start.innerText, bar: getComputedStyle(
                            document.getElementById("start-progress")).display });
                if (!start || !start.classList.contains("ready")) setTimeout(look, 5);
            };
            document.addEventListener("DOMContentLoaded", look);
        });
        await page.goto(`${server.url}/index.html`);
        await waitFor(page, () => !document.getElementById("start-button").disabled);
        const seen = await page.evaluate(() => window.ovfSeenWhileLoading);
        assert.ok(seen.some((s) => s.width === "50%"), JSON.stringify(seen.slice(-3)));
        for (const s of seen) {
            assert.doesNotMatch(s.text, /\d/, "no numbers while loading");
            assert.notEqual(s.bar, "none");
        }
        const ready = await page.evaluate(() => {
            const r = (id) => document.getElementById(id).getBoundingClientRect().width;
            const icon = document.getElementById("start-icon");
            return { button: r("start-button"), stage: r("stage"),
                iconLoaded: icon.complete && icon.naturalWidth > 0,
                words: document.getElementById("start-words").textContent,
                bar: getComputedStyle(document.getElementById("start-progress")).display,
                triangle: Boolean(document.querySelector("#start-button svg path")) };
        });
        assert.ok(ready.iconLoaded, "the icon shows");
        assert.equal(ready.bar, "none");
        assert.ok(ready.triangle);
        assert.equal(ready.words, "Tap to start");
        // Big enough for a child's whole hand: a third of the game's width.
        assert.ok(ready.button >= ready.stage / 3, JSON.stringify(ready));
        await page.close();
    });

    test("the game waits for the first tap, which unlocks the sound", async () => {
        const { page } = await open();
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(await page.evaluate(() => window.stubModule.running), false);
        assert.deepEqual(await page.evaluate(() => window.ovfPage.audioStates()), ["suspended"]);
        await tapStart(page);
        await waitFor(page, () => window.ovfPage.audioStates().every((s) => s === "running"));
        assert.equal(await page.evaluate(() => document.getElementById("start").hidden), true);
        assert.equal(await page.evaluate(() => window.ovfPage.scene), "SplashScene");
        await page.close();
    });

    test("the module's sound runs at the sounds' own 44.1 kHz on a 48 kHz device", async () => {
        const page = await browser.newPage();
        // As most phones are: a context made without a rate gets the device's.
        await page.evaluateOnNewDocument(() => {
            const Device = window.AudioContext;
            window.AudioContext = class extends Device {
                constructor(options) {
                    super({ sampleRate: 48000, ...options });
                }
            };
        });
        await page.goto(`${server.url}/index.html`);
        await tapStart(page);
        assert.deepEqual(await page.evaluate(() => window.stubModule.contexts.map((c) => c.sampleRate)),
            [44100, 44100]);
        await page.close();
    });

    test("the browser's back button is the back key and stays in the game", async () => {
        const { page } = await open();
        await tapStart(page);
        const url = page.url();
        for (let i = 1; i <= 2; i++) {
            await page.evaluate(() => history.back());
            await waitFor(page, (n) => window.stubModule.backKeys === n, i);
        }
        assert.equal(page.url(), url);
        // Escape goes to the game's own key listener, not through the page.
        await page.keyboard.press("Escape");
        assert.equal(await page.evaluate(() => window.stubModule.backKeys), 2);
        await page.close();
    });

    test("the title's back key leaves the page; any other end brings the start screen back", async () => {
        const { page } = await open();
        await tapStart(page);
        // Ended otherwise: the play button again, and a tap starts the game anew.
        await page.evaluate(() => window.stubModule.end("other"));
        await waitFor(page, () => !document.getElementById("start").hidden &&
            !document.getElementById("start-button").disabled);
        await tapStart(page);
        assert.equal(await page.evaluate(() => window.stubModule.restarts), 1);
        assert.equal(await page.evaluate(() => document.getElementById("start").hidden), true);

        // Ended by the back button on the title: the page goes back past its own entry.
        await page.goto("about:blank");
        await page.goto(`${server.url}/index.html`);
        await tapStart(page);
        await page.evaluate(() => history.back());
        await waitFor(page, () => window.stubModule.backKeys === 1);
        await page.evaluate(() => setTimeout(() => window.stubModule.end("back"), 0));
        for (let i = 0; i < 100 && page.url() !== "about:blank"; i++)
            await new Promise((r) => setTimeout(r, 100));
        assert.equal(page.url(), "about:blank");
        await page.close();
    });

    test("a link needs the number written in words, typed on the pad, and an https address",
        async () => {
            const { page, seen } = await open();
            await tapStart(page);
            await page.evaluate(() => {
                window.opened = [];
                window.open = (...a) => { window.opened.push(a); return null; };
            });
            const shown = () => page.evaluate(() => !document.getElementById("grownups").hidden);
            const asked = () => page.evaluate(() =>
                document.getElementById("grownups-question").textContent);
            const type = (digits) => page.evaluate((digits) => {
                for (const d of digits)
                    document.querySelector(`#grownups-pad [data-key="${d}"]`).click();
            }, digits);

            for (const bad of ["http://example.org/", "javascript:alert(1)", "file:///etc/passwd"]) {
                await page.evaluate((u) => window.Module.ovfOpenLink(u), bad);
                assert.equal(await shown(), false, bad);
            }
            const url = "https://example.org/store?id=x";
            await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
            assert.equal(await shown(), true);
            // Words only: no digit of the number anywhere but on the pad's keys.
            const words = await asked();
            const number = numberFromWords(words);
            assert.ok(number >= 100 && number <= 999, words);
            const text = await page.evaluate(() => {
                const panel = document.querySelector("#grownups .panel").cloneNode(true);
                panel.querySelector("#grownups-pad").remove();
                return panel.innerText;
            });
            assert.doesNotMatch(text, /\d/);
            assert.equal(await page.evaluate(() =>
                document.querySelectorAll("#grownups-pad button").length), 11);

            // A wrong number (with a slip taken back first): a new number, nothing opens.
            await type(["9", "delete"]);
            await type(String(number === 999 ? 998 : number + 1).split(""));
            assert.equal(await shown(), true);
            const second = numberFromWords(await asked());
            assert.notEqual(second, number);
            assert.equal(await page.evaluate(() =>
                document.getElementById("grownups-retry").hidden), false);
            // The first number now is wrong too; a third wrong entry closes the check.
            await type(String(number).split(""));
            const third = numberFromWords(await asked());
            await type(String(third === 100 ? 101 : third - 1).split(""));
            assert.equal(await shown(), false);
            assert.deepEqual(await page.evaluate(() => window.opened), []);

            // The rating prompt's own texts, and the right number.
            await page.evaluate((u) => window.Module.ovfOpenLink(u, { title: "Oven Frolic",
                message: "Rate it?", cancel: "REMIND ME LATER" }), url);
            assert.deepEqual(await page.evaluate(() => ["grownups-title", "grownups-message",
                "grownups-cancel"].map((id) => document.getElementById(id).textContent)),
            ["Oven Frolic", "Rate it?", "REMIND ME LATER"]);
            await type(String(numberFromWords(await asked())).split(""));
            assert.equal(await shown(), false);
            assert.deepEqual(await page.evaluate(() => window.opened),
                [[url, "_blank", "noopener,noreferrer"]]);
            assert.ok(seen.log.includes(`link: ${url} (opening in a new tab)`));

            // The keyboard types on the pad too, and none of it reaches the game.
            await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
            const keyed = numberFromWords(await asked());
            await page.keyboard.press("7");
            await page.keyboard.press("Backspace");
            for (const d of String(keyed)) await page.keyboard.press(d);
            assert.equal(await shown(), false);
            assert.equal((await page.evaluate(() => window.opened)).length, 2);
            await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
            await page.keyboard.press("Escape");
            assert.equal(await shown(), false);
            assert.equal(await page.evaluate(() => window.stubModule.escapes), 0);

            // The back button closes an open check and reaches no further.
            await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
            await page.evaluate(() => history.back());
            await waitFor(page, () => document.getElementById("grownups").hidden);
            assert.equal(await page.evaluate(() => window.stubModule.backKeys), 0);
            assert.deepEqual(seen.error, []);
            await page.close();
        });
});
