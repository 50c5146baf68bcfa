// The page as an installed app: Chromium's installability check, play with the
// network gone after one visit, a new build replacing the kept one whole, and
// the script's server sending compressed files.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { gunzipSync } from "node:zlib";

import { ROOT, WEB_DIR, canvasShot, colourCount, designToPage, launch, serve, waitFor,
    watchConsole } from "./support.mjs";

const ICONS = ["icons/ovenfrolic-192.png", "icons/ovenfrolic-512.png"];
const PLAY = [357, 365];

// A copy of the build that can be changed (a new build) and served or not (offline).
function copyBuild() {
    const dir = mkdtempSync(join(tmpdir(), "ovf-offline-"));
    cpSync(WEB_DIR, dir, { recursive: true, filter: (p) => !p.includes("ovenfrolic-runner") });
    return dir;
}

describe("offline and installed", () => {
    let dir;
    let server;
    let browser;
    before(async () => {
        dir = copyBuild();
        server = await serve([["/", dir]]);
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
        await server?.close();
        if (dir) rmSync(dir, { recursive: true, force: true });
    });

    async function visit(page) {
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true,
            isMobile: true });
        await page.goto(`${server.url}/index.html?seed=1`);
    }
    const offlineReady = (page) => waitFor(page, () => window.ovfPage.offline === "ready" &&
        navigator.serviceWorker.controller !== null, undefined, 60000);

    test("Chromium finds the page installable", { skip: ICONS.some((f) => !existsSync(join(WEB_DIR, f)))
        && "the game's icon has not been rendered (no resources/art/icon/ovenfrolic.svg)" }, async () => {
        const page = await browser.newPage();
        const seen = watchConsole(page);
        await visit(page);
        await offlineReady(page);
        // A first visit: the worker kept the page's own copy of what came after
        // the play button instead of downloading it again.
        const asked = server.requests.map((u) => u.split("?")[0]);
        for (const f of ["/later.json", "/later.data", "/art-1x-later.json", "/art-1x-later.data"])
            assert.equal(asked.filter((u) => u === f).length, 1, f);
        const cdp = await page.createCDPSession();
        const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
        const manifest = JSON.parse(readFileSync(join(WEB_DIR, "manifest.webmanifest"), "utf8"));
        assert.equal(manifest.display, "standalone");
        assert.equal(manifest.orientation, "portrait");
        assert.deepEqual(manifest.icons.map((i) => i.sizes), ["192x192", "512x512"]);
        assert.deepEqual(seen.error, []);
        await page.close();
    });

    test("after one visit the game loads and plays with the network gone", async () => {
        const page = await browser.newPage();
        const seen = watchConsole(page);
        await visit(page);
        await offlineReady(page);
        const cdp = await page.createCDPSession();
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0,
            downloadThroughput: -1, uploadThroughput: -1 });
        server.offline = true;  // and the server answers nothing either
        await page.reload();
        await waitFor(page, () => !document.getElementById("start-button").disabled, undefined,
            60000);
        await page.click("#start-button");
        await waitFor(page, () => window.ovfPage.scene === "MenuScene", undefined, 30000);
        await new Promise((r) => setTimeout(r, 2000));  // the title's pieces pop in
        assert.ok(colourCount(await canvasShot(page)) > 40, "the title is drawn offline");
        const at = await designToPage(page, ...PLAY);
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
            touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await waitFor(page, () => window.ovfPage.scene === "SelectionScene", undefined, 10000);
        // Only the browser's look for a newer build (the worker's own script).
        assert.deepEqual(server.requestsWhileOffline.filter((u) => !/^\/sw\.js/.test(u)), []);
        assert.deepEqual(seen.pageErrors, []);
        await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0,
            downloadThroughput: -1, uploadThroughput: -1 });
        server.offline = false;
        await page.close();
    });

    test("a new build replaces the kept one whole", async () => {
        const page = await browser.newPage();
        await visit(page);
        await offlineReady(page);
        const oldVersion = await page.evaluate(() => self.ovfBuild.version);
        // A new build: a changed loader, packed again as scripts/web does.
        writeFileSync(join(dir, "ovenfrolic.js"),
            readFileSync(join(dir, "ovenfrolic.js"), "utf8") + "\n// the next build\n");
        cpSync(join(ROOT, "web/sw.js"), join(dir, "sw.js"));
        const pack = spawn("python3", [join(ROOT, "scripts/web-pack.py"), "--dir", dir]);
        assert.equal(await new Promise((ok) => pack.on("close", ok)), 0);
        const newVersion = JSON.parse(/self\.ovfBuild = (.*);/.exec(
            readFileSync(join(dir, "ovf-build.js"), "utf8"))[1]).version;
        assert.notEqual(newVersion, oldVersion);

        // The next visit finds the new build; a page not started yet takes it and loads again.
        await page.reload();
        await waitFor(page, (v) => self.ovfBuild && self.ovfBuild.version === v, newVersion, 60000);
        await offlineReady(page);
        const kept = await page.evaluate(async () => {
            const keys = (await caches.keys()).filter((k) => k.startsWith("ovf-"));
            const cache = await caches.open(keys[0]);
            const loader = await (await cache.match("ovenfrolic.js")).text();
            return { keys, marked: loader.endsWith("// the next build\n") };
        });
        assert.deepEqual(kept, { keys: [`ovf-${newVersion}`], marked: true });
        await page.close();
    });
});

// The same server as scripts/web runs.
describe("the script's server", () => {
    let proc;
    let port;
    before(async () => {
        port = await new Promise((ok) => {
            const probe = createServer().listen(0, "127.0.0.1", () => {
                const p = probe.address().port;
                probe.close(() => ok(p));
            });
        });
        proc = spawn("python3", [join(ROOT, "scripts/web-serve.py"), "--dir", WEB_DIR,
            "--port", String(port)], { stdio: "ignore" });
        for (let i = 0; i < 100; i++) {
            const up = await new Promise((ok) => get(`http://127.0.0.1:${port}/`, (r) => {
                r.resume();
                ok(true);
            }).on("error", () => ok(false)));
            if (up) break;
            await new Promise((r) => setTimeout(r, 100));
        }
    });
    after(() => proc?.kill());

    const fetchRaw = (path, headers) => new Promise((ok, fail) => {
        get({ host: "127.0.0.1", port, path, headers }, (res) => {
            const chunks = [];
            res.on("data", (c) => chunks.push(c));
            res.on("end", () => ok({ headers: res.headers, body: Buffer.concat(chunks) }));
        }).on("error", fail);
    });

    test("sends the module, its loader and the data gzip-compressed to a browser that takes it",
        async () => {
            for (const [file, type] of [["ovenfrolic.wasm", "application/wasm"],
                ["ovenfrolic.js", "text/javascript; charset=utf-8"],
                ["ovenfrolic.data", "application/octet-stream"], ["", "text/html; charset=utf-8"]]) {
                const plain = readFileSync(join(WEB_DIR, file || "index.html"));
                const packed = await fetchRaw(`/${file}`, { "Accept-Encoding": "gzip, br" });
                assert.equal(packed.headers["content-encoding"], "gzip", file);
                assert.equal(packed.headers["content-type"], type, file);
                assert.ok(packed.body.length < plain.length, file);
                assert.deepEqual(gunzipSync(packed.body), plain, file);
                const asIs = await fetchRaw(`/${file}`, {});
                assert.equal(asIs.headers["content-encoding"], undefined, file);
                assert.deepEqual(asIs.body, plain, file);
            }
        });
});
