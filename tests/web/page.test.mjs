// The game page in chromium: the title screen drawn, fingers through CDP touch
// events, the one-finger rule, a hidden tab pausing the music, no errors.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { GAME_PAGE, canvasShot, colourCount, designToPage, launch, numberFromWords, serveBuild,
    waitFor, watchConsole } from "./support.mjs";

const PLAY = [357, 365];  // the play button on the title screen
const VOLUME = [576, 288];  // its sound switch
const RATE = [577, 404];  // its rate button: this app's store page
const RATE_US = [159, 898];  // the counter's rate-us button: the rating prompt
const STORE = /^https:\/\/\S+\/store\/apps\/details\?id=\S+$/;

describe("the game page", () => {
    let server;
    let browser;
    let page;
    let seen;
    let cdp;
    before(async () => {
        server = await serveBuild();
        browser = await launch();
        page = await browser.newPage();
        seen = watchConsole(page);
        await page.setViewport({ width: 480, height: 720, deviceScaleFactor: 2, hasTouch: true,
            isMobile: true });
        cdp = await page.createCDPSession();
        await page.goto(`${server.url}/${GAME_PAGE}?seed=1`);
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });

    // Fingers by id, through the same CDP event a phone's touch screen sends.
    async function touch(type, points) {
        const touchPoints = [];
        for (const [id, x, y] of points) {
            const p = await designToPage(page, x, y);
            touchPoints.push({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 });
        }
        await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    }
    const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
        requestAnimationFrame(r))));
    const wait = (ms) => new Promise((r) => setTimeout(r, ms));

    test("a finger on 'tap to start' starts the game and the title screen is drawn", async () => {
        await waitFor(page, () => !document.getElementById("start-button").disabled, undefined,
            120000);
        const box = await (await page.$("#start-button")).boundingBox();
        const at = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await waitFor(page, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
        await wait(1500);  // the menu's pieces fly in
        const shot = await canvasShot(page);
        assert.ok(colourCount(shot) > 40, `the title screen looks blank (${colourCount(shot)} colours)`);
        await assertFillsItsCanvas(480 * 2, 720 * 2);
        assert.equal(await page.evaluate(() => window.ovfPage.music), "playing");
    });

    // The backing store is in device pixels and the game's picture, with the
    // backdrop around it, covers it (a stale size leaves black bars inside
    // the canvas).
    async function assertFillsItsCanvas(width, height) {
        assert.deepEqual(await page.evaluate(() => {
            const c = document.getElementById("canvas");
            return [c.width, c.height];
        }), [width, height]);
        const shot = await canvasShot(page);
        const dark = (x, y) => {
            const i = (y * shot.width + x) * 4;
            return shot.data[i] + shot.data[i + 1] + shot.data[i + 2] < 30;
        };
        const w = shot.width - 1, h = shot.height - 1;
        for (const [x, y] of [[2, 2], [w - 2, 2], [w >> 1, 2], [w - 2, h >> 1]])
            assert.ok(!dark(x, y), `the canvas is black at ${x},${y}: the picture does not fill it`);
    }

    test("a resized window keeps the picture crisp and whole", async () => {
        await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, hasTouch: true,
            isMobile: true });
        await wait(500);
        await assertFillsItsCanvas(810, 1440);
    });

    test("two fingers on the sound switch switch it once", async () => {
        const before = await page.evaluate(() => window.ovfPage.reports.length);
        await touch("touchStart", [[1, ...VOLUME]]);
        await frame();
        await touch("touchStart", [[1, ...VOLUME], [2, VOLUME[0] + 6, VOLUME[1] + 6]]);
        await frame();
        await touch("touchEnd", [[1, ...VOLUME]]);  // finger 2 lifts first
        await frame();
        await touch("touchEnd", []);
        await wait(300);
        const reports = await page.evaluate((n) => window.ovfPage.reports.slice(n), before);
        assert.deepEqual(reports.filter((r) => r.startsWith("volume music")), ["volume music=0"],
            `reports: ${reports.join(", ")}`);
        // Back on, with one finger.
        await touch("touchStart", [[3, ...VOLUME]]);
        await frame();
        await touch("touchEnd", []);
        await waitFor(page, () => window.ovfPage.volumes.music > 0);
    });

    test("a hidden tab pauses the music and showing it again resumes it", async () => {
        const setHidden = (hidden) => page.evaluate((hidden) => {
            Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
            Object.defineProperty(document, "visibilityState", { configurable: true,
                get: () => (hidden ? "hidden" : "visible") });
            document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
        await setHidden(true);
        await waitFor(page, () => window.ovfPage.music === "paused", undefined, 5000);
        await setHidden(false);
        await waitFor(page, () => window.ovfPage.music === "playing", undefined, 5000);
    });

    // The check's number typed on its pad: right, or one off.
    const typeNumber = (right) => page.evaluate((right) => {
        const n = window.ovfTestNumber(document.getElementById("grownups-question").textContent);
        const typed = right ? n : (n === 999 ? 998 : n + 1);
        for (const d of String(typed)) document.querySelector(`#grownups-pad [data-key="${d}"]`).click();
    }, right);
    const checkShown = () => page.evaluate(() => !document.getElementById("grownups").hidden);

    test("the rate button's store page waits for the grown-ups' check", async () => {
        await page.evaluate(`window.ovfTestNumber = ${numberFromWords.toString()}`);
        await page.evaluate(() => {
            window.opened = [];
            window.open = (...a) => { window.opened.push(a); return null; };
        });
        await touch("touchStart", [[5, ...RATE]]);
        await frame();
        await touch("touchEnd", []);
        await waitFor(page, () => !document.getElementById("grownups").hidden, undefined, 5000);
        assert.ok(seen.log.some((l) => /^link: https:\/\/\S+ \(asking a grown-up/.test(l)));
        // A wrong number: nothing opens, another number is asked; closed, the game is back.
        const first = await page.evaluate(() =>
            document.getElementById("grownups-question").textContent);
        await typeNumber(false);
        assert.equal(await checkShown(), true);
        assert.notEqual(await page.evaluate(() =>
            document.getElementById("grownups-question").textContent), first);
        await page.click("#grownups-cancel");
        assert.deepEqual(await page.evaluate(() => window.opened), []);
        assert.equal(await checkShown(), false);
        assert.equal(await page.evaluate(() => window.ovfPage.scene), "MenuScene");
    });

    test("Escape on the title leaves it as it was", async () => {
        const before = await page.evaluate(() => window.ovfPage.reports.length);
        await page.keyboard.press("Escape");
        await wait(600);
        assert.equal(await page.evaluate(() => window.ovfPage.running), true);
        assert.deepEqual(await page.evaluate(() => window.ovfPage.ended), []);
        assert.equal(await page.evaluate(() => window.ovfPage.scene), "MenuScene");
        // (The title's car drives by on its own time, with its sound.)
        assert.deepEqual(await page.evaluate((n) => window.ovfPage.reports.slice(n)
            .filter((r) => r !== "sound=sounds/Main Menu_Car 01.mp3"), before), []);
        assert.equal(await page.evaluate(() => window.ovfPage.music), "playing");
        assert.ok(colourCount(await canvasShot(page)) > 40, "the title is still drawn");
        // And it still answers: the sound switch works.
        await touch("touchStart", [[6, ...VOLUME]]);
        await frame();
        await touch("touchEnd", []);
        await waitFor(page, () => window.ovfPage.volumes.music === 0, undefined, 5000);
        await touch("touchStart", [[7, ...VOLUME]]);
        await frame();
        await touch("touchEnd", []);
        await waitFor(page, () => window.ovfPage.volumes.music > 0, undefined, 5000);
    });

    test("a finger on PLAY opens the counter", async () => {
        await touch("touchStart", [[4, ...PLAY]]);
        await frame();
        await touch("touchEnd", []);
        await waitFor(page, () => window.ovfPage.scene === "SelectionScene", undefined, 10000);
    });

    test("the counter's rating prompts go through the grown-ups' check to the store page",
        async () => {
            // The counter asks for the prompt as it opens (once a visit to the page)...
            await waitFor(page, () => !document.getElementById("grownups").hidden, undefined,
                10000);
            const texts = await page.evaluate(() => ["grownups-title", "grownups-message",
                "grownups-cancel"].map((id) => document.getElementById(id).textContent));
            assert.equal(texts[0], "Oven Frolic");
            assert.match(texts[1], /would you mind taking a moment to rate it/);
            assert.equal(texts[2], "REMIND ME LATER");
            await page.click("#grownups-cancel");
            assert.deepEqual(await page.evaluate(() => window.opened), []);
            await wait(1500);  // the customer walks in
            // ...and its rate-us button every time: the right number opens the store page.
            await touch("touchStart", [[8, ...RATE_US]]);
            await frame();
            await touch("touchEnd", []);
            await waitFor(page, () => !document.getElementById("grownups").hidden, undefined,
                5000);
            await typeNumber(true);
            assert.equal(await checkShown(), false);
            const opened = await page.evaluate(() => window.opened);
            assert.equal(opened.length, 1);
            assert.match(opened[0][0], STORE);
            assert.deepEqual(opened[0].slice(1), ["_blank", "noopener,noreferrer"]);
            assert.equal(await page.evaluate(() => window.ovfPage.scene), "SelectionScene");
        });

    test("the browser's back button and Escape are the back key", async () => {
        // On the counter each back key brings the quit dialogue in, with its sound.
        await wait(1500);
        const dialogueSounds = (n) => page.evaluate((n) => window.ovfPage.reports.slice(n)
            .filter((r) => r === "sound=sounds/tool_comes in-1.mp3").length, n);
        let n = await page.evaluate(() => window.ovfPage.reports.length);
        await page.evaluate(() => history.back());
        await waitFor(page, (n) => window.ovfPage.reports.slice(n).includes(
            "sound=sounds/tool_comes in-1.mp3"), n, 5000);
        assert.equal(await dialogueSounds(n), 1);
        await wait(500);
        n = await page.evaluate(() => window.ovfPage.reports.length);
        await page.keyboard.press("Escape");
        await waitFor(page, (n) => window.ovfPage.reports.slice(n).includes(
            "sound=sounds/tool_comes in-1.mp3"), n, 5000);
        assert.equal(await page.evaluate(() => window.ovfPage.scene), "SelectionScene");
        assert.equal(page.url().split("?")[0], `${server.url}/${GAME_PAGE}`, "the page stayed");
    });

    test("nothing went to console.error", () => {
        assert.deepEqual(seen.pageErrors, []);
        assert.deepEqual(seen.error, []);
    });
});

describe("the title's back button", () => {
    test("leaves the page, giving back the page's history entry", async () => {
        const server = await serveBuild();
        const browser = await launch();
        try {
            const page = await browser.newPage();
            const seen = watchConsole(page);
            await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true,
                isMobile: true });
            await page.goto("about:blank");
            await page.goto(`${server.url}/${GAME_PAGE}?seed=1&scene=MenuScene`);
            await waitFor(page, () => !document.getElementById("start-button").disabled,
                undefined, 120000);
            await page.click("#start-button");
            await waitFor(page, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
            await new Promise((r) => setTimeout(r, 500));
            await page.evaluate(() => setTimeout(() => history.back(), 0));
            // Back within the page first (its own entry), then out of it.
            for (let i = 0; i < 100 && page.url() !== "about:blank"; i++)
                await new Promise((r) => setTimeout(r, 100));
            assert.equal(page.url(), "about:blank");
            assert.deepEqual(seen.pageErrors, []);
            assert.deepEqual(seen.error, []);

            // The first page of its tab has nowhere to go: the start screen
            // again, and its tap starts the game anew in the same module.
            const url = `${server.url}/${GAME_PAGE}?seed=2&scene=MenuScene`;
            const cdp = await browser.target().createCDPSession();
            await cdp.send("Target.createTarget", { url });
            const first = await (await browser.waitForTarget((t) => t.url() === url)).page();
            const seenFirst = watchConsole(first);
            assert.equal(await first.evaluate(() => history.length), 1);
            await waitFor(first, () => !document.getElementById("start-button").disabled,
                undefined, 120000);
            await first.click("#start-button");
            await waitFor(first, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
            await new Promise((r) => setTimeout(r, 500));
            await first.evaluate(() => history.back());
            await waitFor(first, () => !document.getElementById("start").hidden &&
                !document.getElementById("start-button").disabled, undefined, 5000);
            assert.deepEqual(await first.evaluate(() => window.ovfPage.ended), ["back"]);
            const scenes = await first.evaluate(() => window.ovfPage.reports.length);
            await first.click("#start-button");
            await waitFor(first, (n) => window.ovfPage.reports.slice(n).includes(
                "scene=MenuScene"), scenes, 30000);
            await new Promise((r) => setTimeout(r, 1500));
            assert.ok(colourCount(await canvasShot(first)) > 40, "the title is drawn again");
            assert.equal(await first.evaluate(() => window.ovfPage.music), "playing");
            assert.deepEqual(seenFirst.pageErrors, []);
            assert.deepEqual(seenFirst.error, []);
        } finally {
            await browser.close();
            await server.close();
        }
    });
});

describe("the files after the title", () => {
    test("come once the play button shows; the title plays without them and its PLAY waits",
        async () => {
            const server = await serveBuild();
            const browser = await launch();
            try {
                const page = await browser.newPage();
                const seen = watchConsole(page);
                await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3,
                    hasTouch: true, isMobile: true });
                // The later packages are held until the test lets them through.
                const held = [];
                const asked = [];
                await page.setRequestInterception(true);
                page.on("request", (r) => {
                    const file = new URL(r.url()).pathname.slice(1);
                    if (/-?later\.(data|json)$/.test(file)) {
                        asked.push(file);
                        held.push(r);
                    } else {
                        r.continue();
                    }
                });
                await page.goto(`${server.url}/${GAME_PAGE}?seed=1`);
                await waitFor(page, () => !document.getElementById("start-button").disabled,
                    undefined, 120000);
                // Nothing of them was asked for before the play button showed.
                const readyAt = await page.evaluate(() => window.ovfPage.readyMs);
                const laterStarts = await page.evaluate(() => performance.getEntriesByType(
                    "resource").filter((e) => /later\./.test(e.name)).map((e) => e.startTime));
                assert.ok(laterStarts.every((t) => t >= readyAt), String(laterStarts));
                for (let i = 0; i < 100 && asked.length < 4; i++)
                    await new Promise((r) => setTimeout(r, 100));
                assert.deepEqual(asked.sort(), ["art-2x-later.data", "art-2x-later.json",
                    "later.data", "later.json"]);

                await page.click("#start-button");
                await waitFor(page, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
                // The pieces pop in, and at 5 s the first car drives by with its sound.
                await waitFor(page, () => window.ovfPage.reports.includes(
                    "sound=sounds/Main Menu_Car 01.mp3"), undefined, 15000);
                await new Promise((r) => setTimeout(r, 500));
                assert.ok(colourCount(await canvasShot(page)) > 40, "the title is drawn");
                assert.equal(await page.evaluate(() => window.ovfPage.music), "playing");
                assert.equal(await page.evaluate(() => window.ovfPage.later), "coming");

                const cdp = await page.createCDPSession();
                const at = await designToPage(page, ...PLAY);
                await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
                    touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
                await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
                await waitFor(page, () => window.ovfPage.waiting, undefined, 5000);
                await new Promise((r) => setTimeout(r, 1000));
                const onTitle = await page.evaluate(() => ({ scene: window.ovfPage.scene,
                    bar: !document.getElementById("wait").hidden }));
                assert.deepEqual(onTitle, { scene: "MenuScene", bar: true });

                // Through they come (the pictures at the second try, as on a
                // connection that dropped): the counter opens, the bar goes.
                page.removeAllListeners("request");
                page.on("request", (r) => r.continue());
                for (const r of held.splice(0)) {
                    if (r.url().endsWith("art-2x-later.data")) r.abort("connectionreset");
                    else r.continue();
                }
                await waitFor(page, () => window.ovfPage.scene === "SelectionScene", undefined,
                    30000);
                assert.equal(await page.evaluate(() => document.getElementById("wait").hidden),
                    true);
                await new Promise((r) => setTimeout(r, 2000));  // the customer walks in
                assert.ok(colourCount(await canvasShot(page)) > 40, "the counter is drawn");
                assert.deepEqual(seen.pageErrors, []);
                // Only the browser's own line for the dropped download.
                assert.deepEqual(seen.error, ["Failed to load resource: net::ERR_CONNECTION_RESET"]);
            } finally {
                await browser.close();
                await server.close();
            }
        });
});
