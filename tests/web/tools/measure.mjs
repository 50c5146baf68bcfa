// Measures the browser build for docs/performance.md (not a test): download sizes, the
// time to the first frame in the page, and the frame time of a few heavy
// scenes, the runner module in the page against the native runner in the same
// run; and takes docs/web-screenshot.png.
// usage: node tests/web/tools/measure.mjs  (OVF_* settings as the tests)
import { mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";

import { GAME_PAGE, ROOT, WEB_DIR, launch, runInPage, runNative, serveBuild, waitFor } from "../support.mjs";

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

// What the game's page downloads (the runner module is for the tests only).
function sizes() {
    const rows = [];
    for (const f of readdirSync(WEB_DIR).sort()) {
        const p = join(WEB_DIR, f);
        if (!statSync(p).isFile() || !/\.(wasm|js|data|html|css)$/.test(f) || f.includes("runner"))
            continue;
        const bytes = readFileSync(p);
        rows.push({ file: f, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
    }
    return rows;
}

async function firstFrame(browser, server) {
    const page = await browser.newPage();
    await page.setViewport({ width: 480, height: 720, deviceScaleFactor: 1, hasTouch: true });
    await page.goto(`${server.url}/${GAME_PAGE}`);
    await waitFor(page, () => !document.getElementById("start-button").disabled, undefined, 120000);
    const ready = await page.evaluate(() => performance.now());
    await page.click("#start-button");
    await waitFor(page, () => window.ovfPage.firstSceneMs !== null);
    const { tapMs, firstSceneMs } = await page.evaluate(() => window.ovfPage);
    // The real loop's cost per frame on the title screen (requestAnimationFrame callbacks).
    await waitFor(page, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
    await new Promise((r) => setTimeout(r, 1500));
    const loop = await page.evaluate(() => window.ovfPage.frameTimes(120));
    // A phone-shaped window: the game letterboxed at 2:3.
    await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, hasTouch: true });
    await new Promise((r) => setTimeout(r, 1000));
    await page.screenshot({ path: join(ROOT, "docs/web-screenshot.png") });
    await page.close();
    return { ready, tapToFirstFrame: firstSceneMs - tapMs, loop };
}

// The runner draws and reads back one frame per step, the same work natively
// and in the page.
const FRAMES = 300;
const heavy = ["MenuScene", "CakeCreamMinigame", "DonutToppingScene", "PizzaSauceScene"];

async function frameTimes(browser, server) {
    const dir = mkdtempSync(join(tmpdir(), "ovf-measure-"));
    const script = `wait 1\nrepeat ${FRAMES}\nframes 1\npixel 320 480\nend\n`;
    writeFileSync(join(dir, "f.script"), script);
    const warm = "wait 1\n";
    writeFileSync(join(dir, "w.script"), warm);
    const rows = [];
    for (const scene of heavy) {
        const args = ["--headless", "--seed", "1", "--scene", scene];
        const time = async (f) => {
            const t = performance.now();
            await f();
            return performance.now() - t;
        };
        const nativeFull = await time(() => runNative([...args, "--script", join(dir, "f.script")]));
        const nativeBase = await time(() => runNative([...args, "--script", join(dir, "w.script")]));
        const pageFull = await time(() => runInPage(browser, server,
            { args: [...args, "--script", "/f.script"], files: { "/f.script": script } }));
        const pageBase = await time(() => runInPage(browser, server,
            { args: [...args, "--script", "/w.script"], files: { "/w.script": warm } }));
        // The game page's own loop on that scene: no read-back, and no native twin.
        const page = await browser.newPage();
        await page.setViewport({ width: 480, height: 720, deviceScaleFactor: 1, hasTouch: true });
        await page.goto(`${server.url}/${GAME_PAGE}?scene=${scene}&seed=1`);
        await waitFor(page, () => !document.getElementById("start-button").disabled, undefined, 120000);
        await page.click("#start-button");
        await new Promise((r) => setTimeout(r, 3000));
        const loop = await page.evaluate(() => window.ovfPage.frameTimes(120));
        await page.close();
        rows.push({ scene, nativeMs: (nativeFull - nativeBase) / FRAMES,
            pageMs: (pageFull - pageBase) / FRAMES, loop });
    }
    return rows;
}

const server = await serveBuild();
const browser = await launch();
try {
    const s = sizes();
    console.log("| file | size | gzipped |\n|---|---|---|");
    for (const r of s) console.log(`| ${r.file} | ${kb(r.bytes)} | ${kb(r.gzip)} |`);
    const total = s.reduce((a, r) => ({ bytes: a.bytes + r.bytes, gzip: a.gzip + r.gzip }),
        { bytes: 0, gzip: 0 });
    console.log(`| all | ${kb(total.bytes)} | ${kb(total.gzip)} |`);
    const ff = await firstFrame(browser, server);
    console.log(`\npage loaded and compiled (start button ready): ${ff.ready.toFixed(0)} ms after navigation`);
    console.log(`tap to first frame: ${ff.tapToFirstFrame.toFixed(0)} ms`);
    console.log(`title screen loop: ${ff.loop.mean.toFixed(2)} ms a frame (95th percentile ${ff.loop.p95.toFixed(2)} ms)`);
    console.log("\n| scene | runner, native | runner, page | game page loop (mean / 95th) |\n|---|---|---|---|");
    for (const r of await frameTimes(browser, server))
        console.log(`| ${r.scene} | ${r.nativeMs.toFixed(2)} ms | ${r.pageMs.toFixed(2)} ms | ` +
            `${r.loop.mean.toFixed(2)} / ${r.loop.p95.toFixed(2)} ms |`);
} finally {
    await browser.close();
    await server.close();
}
