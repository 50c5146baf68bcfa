// The page's own behaviour around the game (the module and the art packages
// are stand-ins here): fitting, the pictures' density, the first tap, the back
// button and the grown-ups' check.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { FIXTURES, ROOT, launch, serve, waitFor, watchConsole } from "./support.mjs";

const WEB = `${ROOT}/web`;

describe("page shell", () => {
    let server;
    let browser;
    before(async () => {
        server = await serve([["/", FIXTURES], ["/", WEB]]);
        browser = await launch({ autoplay: false });
    });
    after(async () => {
        await browser?.close();
        await server?.close();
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
            assert.deepEqual(seen.error, []);
            await page.close();
        }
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

    test("the browser's back button is the back key and stays in the game", async () => {
        const { page } = await open();
        await tapStart(page);
        const url = page.url();
        for (let i = 1; i <= 2; i++) {
            await page.evaluate(() => history.back());
            await waitFor(page, (n) => window.stubModule.backKeys === n, i);
        }
        assert.equal(page.url(), url);
        await page.close();
    });

    test("a link needs the right sum and an https address", async () => {
        const { page, seen } = await open();
        await tapStart(page);
        await page.evaluate(() => {
            window.opened = [];
            window.open = (...a) => { window.opened.push(a); return null; };
        });
        const overlayShown = () => page.evaluate(() => !document.getElementById("grownups").hidden);
        const answer = (right) => page.evaluate((right) => {
            const q = document.getElementById("grownups-question").textContent;
            const [, a, b] = q.match(/(\d+) \+ (\d+)/).map(Number);
            const buttons = [...document.querySelectorAll("#grownups-answers button")];
            const pick = buttons.find((x) => (Number(x.textContent) === a + b) === right);
            pick.click();
            return buttons.length;
        }, right);

        for (const bad of ["http://example.org/", "javascript:alert(1)", "file:///etc/passwd"]) {
            await page.evaluate((u) => window.Module.ovfOpenLink(u), bad);
            assert.equal(await overlayShown(), false, bad);
        }
        const url = "https://example.org/store?id=x";
        await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
        assert.equal(await overlayShown(), true);
        assert.equal(await answer(false), 3);
        assert.equal(await overlayShown(), false);
        await page.evaluate((u) => window.Module.ovfOpenLink(u), url);
        await answer(true);
        assert.deepEqual(await page.evaluate(() => window.opened),
            [[url, "_blank", "noopener,noreferrer"]]);
        assert.ok(seen.log.includes(`link: ${url} (opening in a new tab)`));
        assert.deepEqual(seen.error, []);
        await page.close();
    });
});
