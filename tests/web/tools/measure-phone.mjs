// Measures the page as a phone meets it, for the README (not a test): what it
// downloads compressed, the time to the play button (and to the files after
// the title, which come while it plays) over a 9 Mbit/s link with
// 150 ms of latency (a first visit, served by scripts/web-serve.py as
// scripts/web serves it), the game's frame callback with the CPU 4x slower,
// and the frames drawn a second on the title with a display of 120 Hz.
// usage: node tests/web/tools/measure-phone.mjs  (OVF_* settings as the tests;
//        OVF_MEASURE_DPR=1 times only the start, of a 1x screen with the 1x set)
import { spawn } from "node:child_process";
import { readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";

import { ROOT, WEB_DIR, designToPage, launch, waitFor } from "../support.mjs";

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const DPR = Number(process.env.OVF_MEASURE_DPR || 3);
const SET = DPR >= 1.5 ? "2x" : "1x";
const build = JSON.parse(/self\.ovfBuild = (.*);/.exec(
    readFileSync(join(WEB_DIR, "ovf-build.js"), "utf8"))[1]);

// What a visit downloads: the build's files and the pictures of its density.
function sizes() {
    const rows = [];
    for (const f of [...Object.keys(build.files), ...((build.art || {})[SET] || [])]) {
        const plain = statSync(join(WEB_DIR, f)).size;
        let packed = plain;
        try {
            packed = statSync(join(WEB_DIR, f + ".gz")).size;
        } catch (e) { /* sent as it is (the icons) */ }
        rows.push({ file: f, plain, packed });
    }
    return rows;
}

async function freePort() {
    return new Promise((ok) => {
        const s = createServer().listen(0, "127.0.0.1", () => {
            const p = s.address().port;
            s.close(() => ok(p));
        });
    });
}

async function scriptServer() {
    const port = await freePort();
    const proc = spawn("python3", [join(ROOT, "scripts/web-serve.py"), "--dir", WEB_DIR,
        "--port", String(port)], { stdio: "ignore" });
    await new Promise((r) => setTimeout(r, 800));
    return { url: `http://127.0.0.1:${port}`, close: () => proc.kill() };
}

// A first visit (fresh profile, nothing kept) over the slow link.
async function timeToStart(url, runs) {
    const times = [];
    for (let i = 0; i < runs; i++) {
        const browser = await launch();
        try {
            const page = await browser.newPage();
            const fetched = {};
            page.on("request", (r) => {
                const f = new URL(r.url()).pathname.slice(1);
                fetched[f] = (fetched[f] || 0) + 1;
            });
            // When the module's compile starts and whether it streams.
            await page.evaluateOnNewDocument(() => {
                const original = WebAssembly.instantiateStreaming;
                WebAssembly.instantiateStreaming = (...a) => {
                    window.ovfStreamed = performance.now();
                    return original.apply(WebAssembly, a);
                };
            });
            const cdp = await page.createCDPSession();
            await cdp.send("Network.enable");
            await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
            await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150,
                downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
            await page.setViewport({ width: 390, height: 844, deviceScaleFactor: DPR,
                hasTouch: true, isMobile: true });
            await page.goto(`${url}/index.html`, { timeout: 120000 });
            await waitFor(page, () => window.ovfPage.readyMs !== null, undefined, 120000);
            // A child taps at once: the title plays while the rest comes in.
            await page.click("#start-button");
            await waitFor(page, () => window.ovfPage.later === "here", undefined, 120000);
            const t = await page.evaluate(() => ({ ready: window.ovfPage.readyMs,
                laterIn: window.ovfPage.laterMs,
                streamed: window.ovfStreamed,
                loads: performance.getEntriesByType("resource").map((e) =>
                    `${e.name.split("/").pop()} ${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)} ${e.transferSize}`) }));
            times.push({ ...t, wasmFetches: fetched["ovenfrolic.wasm"],
                dataFetches: fetched["ovenfrolic.data"] });
        } finally {
            await browser.close();
        }
    }
    return times;
}

// The title for `seconds` on a display of 120 Hz: frames drawn (callbacks that
// drew with WebGL) and callbacks, a second.
async function titleAt120Hz(url, seconds) {
    const browser = await launch();
    try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            const period = 1000 / 120;
            const origin = performance.now();
            window.ovfDisplay = { frames: 0, drawn: 0 };
            // The display's frames: every callback asked for before one runs in it.
            const slots = new Map();  // frame time -> its callbacks
            for (const Ctx of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
                if (!Ctx) continue;
                for (const name of ["drawArrays", "drawElements"]) {
                    const original = Ctx.prototype[name];
                    Ctx.prototype[name] = function (...a) {
                        drew = true;
                        return original.apply(this, a);
                    };
                }
            }
            let drew = false;
            let lastRun = 0;
            window.requestAnimationFrame = (cb) => {
                const now = performance.now();
                // A timer may fire a little early: never the frame that ran already.
                const slot = Math.max(lastRun + 1, Math.ceil((now - origin + 0.5) / period));
                if (!slots.has(slot)) {
                    slots.set(slot, []);
                    setTimeout(() => {
                        const callbacks = slots.get(slot);
                        slots.delete(slot);
                        lastRun = slot;
                        drew = false;
                        for (const f of callbacks) f(performance.now());
                        window.ovfDisplay.frames++;
                        if (drew) window.ovfDisplay.drawn++;
                    }, origin + slot * period - now);
                }
                slots.get(slot).push(cb);
                return slot;
            };
        });
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true,
            isMobile: true });
        await page.goto(`${url}/index.html?scene=MenuScene&seed=1`);
        await waitFor(page, () => !document.getElementById("start-button").disabled, undefined,
            120000);
        await page.click("#start-button");
        await new Promise((r) => setTimeout(r, 2500));  // the pieces pop in
        const a = await page.evaluate(() => ({ ...window.ovfDisplay, t: performance.now() }));
        await new Promise((r) => setTimeout(r, seconds * 1000));
        const b = await page.evaluate(() => ({ ...window.ovfDisplay, t: performance.now() }));
        const s = (b.t - a.t) / 1000;
        return { frames: (b.frames - a.frames) / s, drawn: (b.drawn - a.drawn) / s };
    } finally {
        await browser.close();
    }
}

// The game's frame callback with the CPU 4x slower (a modest phone), on the
// phone's shape at 3x: each scene still for 3 s, and the sauce scene with a
// finger painting round the dough all the while (the heaviest frames: every
// move paints the canvas).
const STROKE = [[118, 798], [300, 400], [380, 380], [460, 400], [420, 560], [260, 560]];
async function framesAt4xSlower(url, scenes) {
    const rows = [];
    const browser = await launch();
    try {
        for (const [scene, withFinger] of scenes) {
            const page = await browser.newPage();
            await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3,
                hasTouch: true, isMobile: true });
            await page.goto(`${url}/index.html?scene=${scene}&seed=1`);
            await waitFor(page, () => !document.getElementById("start-button").disabled,
                undefined, 120000);
            await page.click("#start-button");
            await new Promise((r) => setTimeout(r, 2500));
            const cdp = await page.createCDPSession();
            await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
            const at = async (x, y) => ({ ...(await designToPage(page, x, y)), id: 1 });
            let stroke = Promise.resolve();
            let fingerDown = Boolean(withFinger);
            if (fingerDown) {
                stroke = (async () => {
                    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
                        touchPoints: [await at(...STROKE[0])] });
                    for (let i = 0; fingerDown; i++) {
                        const a = STROKE[1 + (i % 5)];
                        const b = STROKE[1 + ((i + 1) % 5)];
                        for (let k = 0; k < 8 && fingerDown; k++) {
                            const t = k / 8;
                            await cdp.send("Input.dispatchTouchEvent", { type: "touchMove",
                                touchPoints: [await at(a[0] + (b[0] - a[0]) * t,
                                    a[1] + (b[1] - a[1]) * t)] });
                            await new Promise((r) => setTimeout(r, 16));
                        }
                    }
                    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
                })();
            }
            await new Promise((r) => setTimeout(r, 3000));
            const t = await page.evaluate(() => window.ovfPage.frameTimes(120));
            fingerDown = false;
            await stroke;
            rows.push({ scene: scene + (withFinger ? " (painting)" : ""), ...t });
            await page.close();
        }
    } finally {
        await browser.close();
    }
    return rows;
}

const server = await scriptServer();
try {
    const rows = sizes();
    console.log("| file | size | sent (gzip) |\n|---|---|---|");
    for (const r of rows) console.log(`| ${r.file} | ${kb(r.plain)} | ${kb(r.packed)} |`);
    const sum = (k) => rows.reduce((a, r) => a + r[k], 0);
    console.log(`| all | ${kb(sum("plain"))} | ${kb(sum("packed"))} |`);
    const starts = await timeToStart(server.url, 3);
    console.log(`\nplay button at 9 Mbit/s, 150 ms: ${starts.map((t) =>
        t.ready.toFixed(0)).join(", ")} ms after navigation; the files after the title in at ` +
        `${starts.map((t) => t.laterIn.toFixed(0)).join(", ")} ms`);
    if (process.env.OVF_MEASURE_DETAIL) for (const t of starts) console.log(t.loads.join("; "));
    console.log(`the module's compile started at ${starts.map((t) => t.streamed ?
        t.streamed.toFixed(0) + " ms (streamed)" : "? (not streamed)").join(", ")}; ` +
        `fetched ${starts[0].wasmFetches} time(s), the data ${starts[0].dataFetches}`);
    if (!process.env.OVF_MEASURE_DPR) {  // else the start only
        console.log("\n| scene, CPU 4x slower | frame callback mean | 95th percentile |\n|---|---|---|");
        for (const r of await framesAt4xSlower(server.url, [["MenuScene"], ["CakeCreamMinigame"],
            ["DonutToppingScene"], ["FruitsMiniGame"], ["PizzaSauceScene"], ["PizzaSauceScene", true]]))
            console.log(`| ${r.scene} | ${r.mean.toFixed(2)} ms | ${r.p95.toFixed(2)} ms |`);
        const display = await titleAt120Hz(server.url, 5);
        console.log(`title at 120 Hz: ${display.frames.toFixed(1)} display frames a second, ` +
            `${display.drawn.toFixed(1)} drawn`);
    }
} finally {
    server.close();
}
