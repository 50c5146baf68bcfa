// What the page tests share: where things are, a small static server, and
// the system's chromium driven by puppeteer-core (nothing is downloaded).
import { spawnSync } from "node:child_process";
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

import puppeteer from "puppeteer-core";

export const ROOT = resolve(fileURLToPath(new URL("../..", import.meta.url)));
// The browser build (scripts/web --build-only) and the native runner to compare with.
export const WEB_DIR = resolve(process.env.OVF_WEB_DIR || join(ROOT, "build/web"));
// The page tests' own modules, built beside it (runner/WebOutputs.cmake).
export const WEB_TEST_DIR = resolve(process.env.OVF_WEB_TEST_DIR || `${WEB_DIR}-tests`);
export const NATIVE_RUNNER = resolve(
    process.env.OVF_NATIVE_RUNNER || join(ROOT, "build/test/runner/ovenfrolic"));
export const SCRIPTS_DIR = join(ROOT, "tests/scripts");
export const FIXTURES = join(ROOT, "tests/web/fixtures");

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
};

// Serves each mount ("/prefix/" -> folder) on 127.0.0.1; the first match wins.
// While `offline` is set it answers nothing (the connection is dropped) and
// notes what still came.
export async function serve(mounts) {
    const handle = { offline: false, requestsWhileOffline: [], requests: [] };
    const server = createServer((req, res) => {
        handle.requests.push(req.url);
        if (handle.offline) {
            handle.requestsWhileOffline.push(req.url);
            req.socket.destroy();
            return;
        }
        const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
        for (const [prefix, dir] of mounts) {
            if (!path.startsWith(prefix)) continue;
            const file = normalize(join(dir, path.slice(prefix.length) || "index.html"));
            if (!file.startsWith(resolve(dir) + sep) && file !== resolve(dir)) break;
            if (!existsSync(file) || !statSync(file).isFile()) continue;
            res.writeHead(200, {
                "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                "Cache-Control": "no-store",
            });
            createReadStream(file).pipe(res);
            return;
        }
        res.writeHead(404);
        res.end("not found");
    });
    await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
    return Object.assign(handle, {
        url: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((ok) => {
            server.closeAllConnections?.();
            server.close(ok);
        }),
    });
}

function onPath(name) {
    for (const dir of (process.env.PATH || "").split(":")) {
        const p = join(dir, name);
        if (dir && existsSync(p)) return p;
    }
    return null;
}

// OVF_CHROMIUM, else chromium (or its usual other names) on PATH.
export function chromiumPath() {
    if (process.env.OVF_CHROMIUM) return process.env.OVF_CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        const p = onPath(name);
        if (p) return p;
    }
    throw new Error("no chromium on PATH (set OVF_CHROMIUM)");
}

// A fresh headless chromium with its own profile, removed on close().
// autoplay: false keeps the browser's rule that sound waits for a gesture.
export async function launch({ autoplay = true } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "ovf-chromium-"));
    const args = [
        "--headless=new",
        "--enable-unsafe-swiftshader",
        ...(autoplay ? ["--autoplay-policy=no-user-gesture-required"] : []),
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--disable-quic",
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        args,
        ignoreDefaultArgs: ["--headless"],
        protocolTimeout: 120000,
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Collects the page's console by kind, and its uncaught errors.
export function watchConsole(page) {
    const seen = { log: [], error: [], pageErrors: [] };
    page.on("console", (m) => (m.type() === "error" ? seen.error : seen.log).push(m.text()));
    page.on("pageerror", (e) => seen.pageErrors.push(String(e)));
    return seen;
}

export async function waitFor(page, fn, arg, timeout = 60000) {
    return page.waitForFunction(fn, { timeout, polling: 50 }, arg);
}

// In a scratch folder: a script's `shot` with a relative name lands there.
export function runNative(args) {
    const cwd = mkdtempSync(join(tmpdir(), "ovf-native-"));
    const r = spawnSync(NATIVE_RUNNER, args, { encoding: "utf8", maxBuffer: 64 << 20, cwd });
    rmSync(cwd, { recursive: true, force: true });
    return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

export const RUNNER_MODULE = process.env.OVF_WEB_RUNNER || "ovenfrolic-runner.js";
export const GAME_PAGE = process.env.OVF_WEB_PAGE || "index.html";

// Serves the browser build with the test pages beside it.
export function serveBuild() {
    return serve([["/tests/", join(ROOT, "tests/web")], ["/", WEB_DIR]]);
}

// One run of the runner module in a fresh page, as the native runner would be
// run with `args`. `files` (path -> text) are put into its file system first;
// `collect` are paths whose bytes come back (Buffers) in `files`.
export async function runInPage(browser, server, { args, files = {}, collect = [] }) {
    const page = await browser.newPage();
    try {
        await page.evaluateOnNewDocument((f) => {
            window.ovfRunFiles = f;
        }, files);
        const q = new URLSearchParams({
            args: JSON.stringify(args),
            collect: JSON.stringify(collect),
            module: RUNNER_MODULE,
        });
        await page.goto(`${server.url}/tests/runner.html?${q}`);
        await waitFor(page, () => window.ovfRun.done, undefined, 180000);
        const run = await page.evaluate(() => window.ovfRun);
        const got = {};
        for (const [p, b64] of Object.entries(run.files)) got[p] = b64 && Buffer.from(b64, "base64");
        return { status: run.status, stdout: run.out.join("\n") + (run.out.length ? "\n" : ""),
            stderr: run.err.join("\n"), files: got };
    } finally {
        await page.close();
    }
}

// The script's own "# args:" line, as check-trace reads it.
export function scriptArgs(text) {
    const m = text.match(/^# args:[ ]*(.*)$/m);
    return m ? m[1].split(/\s+/).filter(Boolean) : [];
}

// The canvas as the page shows it, as a decoded PNG (pngjs).
export async function canvasShot(page) {
    const { PNG } = await import("pngjs");
    const el = await page.$("#canvas");
    return PNG.sync.read(Buffer.from(await el.screenshot({ type: "png" })));
}

// How many distinct colours (in 4-bit steps) a picture holds: a blank or
// single-colour canvas has one or two.
export function colourCount(png) {
    const seen = new Set();
    for (let i = 0; i < png.data.length; i += 4)
        seen.add(((png.data[i] >> 4) << 8) | ((png.data[i + 1] >> 4) << 4) | (png.data[i + 2] >> 4));
    return seen.size;
}

// The game's 2:3 box in the page's CSS pixels: the largest of that shape
// centred in the canvas, as the game lays it out.
export async function gameBox(page) {
    const r = await page.evaluate(() => {
        const b = document.getElementById("canvas").getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    const width = Math.min(r.width, (r.height * 2) / 3);
    const height = (width * 3) / 2;
    return { x: r.left + (r.width - width) / 2, y: r.top + (r.height - height) / 2, width, height };
}

// A design point (640 x 960, origin bottom left) in the page's CSS pixels.
export async function designToPage(page, x, y) {
    const b = await gameBox(page);
    return { x: b.x + (x / 640) * b.width, y: b.y + (1 - y / 960) * b.height };
}

// The grown-ups' number back from its words ("seven hundred and twenty-five"),
// as a grown-up reads it.
export function numberFromWords(words) {
    const small = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
        "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen"];
    const tens = { twenty: 20, thirty: 30, forty: 40, fifty: 50, sixty: 60, seventy: 70,
        eighty: 80, ninety: 90 };
    let n = 0;
    for (const w of words.replace(/-/g, " ").split(/\s+/)) {
        if (w === "hundred") n *= 100;
        else if (w === "and" || w === "") continue;
        else if (w in tens) n += tens[w];
        else if (small.includes(w)) n += small.indexOf(w);
        else return NaN;
    }
    return n;
}
