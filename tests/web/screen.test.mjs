// The game page on screens of other shapes and densities: around the game's
// box the scene's backdrop continues (its margin pictures, not black), the box
// itself is drawn as on a screen of its own shape, nothing parked beside the
// box shows, and a dense screen draws from the 2x pictures, downloading only them.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { PNG } from "pngjs";

import { GAME_PAGE, canvasShot, launch, serveBuild, waitFor, watchConsole } from "./support.mjs";

// A still scene with its backdrop drawn with bleed and a spoon parked left of
// the box (design points x -114..-38, y 570..870) until it slides in.
const SCENE = "DoughMakingScene";
const BACKDROP = "doughmakingscene/bg";
const SPOON = { x0: -114, x1: -38, y0: 570, y1: 870 };

// The game's box in a canvas of w x h pixels, as the game lays it out.
function boxIn(w, h) {
    const s = Math.min(w / 640, h / 960);
    const bw = Math.min(Math.max(Math.round(640 * s), 1), w);
    const bh = Math.min(Math.max(Math.round(960 * s), 1), h);
    return { x: Math.floor((w - bw) / 2), y: Math.floor((h - bh) / 2), w: bw, h: bh };
}

function pixel(png, x, y) {
    const i = (y * png.width + x) * 4;
    return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

describe("the page on screens of other shapes and densities", () => {
    let server;
    let browser;
    before(async () => {
        server = await serveBuild();
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });

    // The game page at this viewport, started, its first scene `scene`. Each in
    // a fresh profile: a page of another density registers another service
    // worker, whose arrival would load a page not started yet again.
    async function openGame(viewport, scene) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        page.once("close", () => context.close().catch(() => {}));
        const seen = watchConsole(page);
        const requests = [];
        page.on("request", (r) => requests.push(new URL(r.url()).pathname.slice(1)));
        // Every texture upload's size, and the alpha sum of those of 400 x 400 texels.
        await page.evaluateOnNewDocument(() => {
            window.ovfUploads = [];
            for (const Context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
                if (!Context) continue;
                const sub = Context.prototype.texSubImage2D;
                Context.prototype.texSubImage2D = function (...a) {
                    if (a.length >= 9 && a[8] && a[8].length !== undefined) {
                        let alpha = 0;
                        if (a[4] === 400 && a[5] === 400)
                            for (let i = 3; i < a[8].length; i += 4) alpha += a[8][i];
                        window.ovfUploads.push({ w: a[4], h: a[5], alpha });
                    }
                    return sub.apply(this, a);
                };
            }
        });
        await page.setViewport(viewport);
        await page.goto(`${server.url}/${GAME_PAGE}?seed=1&scene=${scene}`);
        await waitFor(page, () => !document.getElementById("start-button").disabled, undefined, 120000);
        await page.click("#start-button");
        await waitFor(page, (s) => window.ovfPage.scene === s, scene, 30000);
        return { page, seen, requests };
    }

    // The canvas once two looks half a second apart agree.
    async function settled(page) {
        let last = await canvasShot(page);
        for (let i = 0; i < 30; i++) {
            await new Promise((r) => setTimeout(r, 500));
            const shot = await canvasShot(page);
            if (Buffer.compare(shot.data, last.data) === 0) return shot;
            last = shot;
        }
        throw new Error("the scene never stood still");
    }

    // The backdrop's four margin pictures, as the page holds them, drawn at
    // their places around `box` on a transparent canvas of w x h.
    async function expectedMargins(page, w, h, box) {
        const rgba = await page.evaluate(async (stem, w, h, box) => {
            const k = box.w / 640;
            const c = new OffscreenCanvas(w, h);
            const g = c.getContext("2d");
            const at = {
                top: [box.x - 540 * k, box.y - 220 * k, 1720 * k, 220 * k],
                bottom: [box.x - 540 * k, box.y + box.h, 1720 * k, 220 * k],
                left: [box.x - 540 * k, box.y, 540 * k, box.h],
                right: [box.x + box.w, box.y, 540 * k, box.h],
            };
            for (const [side, [x, y, dw, dh]] of Object.entries(at)) {
                const bytes = window.Module.FS.readFile(`/resources/margins/${stem}.${side}.jpg`);
                const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/jpeg" }));
                g.drawImage(bitmap, x, y, dw, dh);
            }
            const data = g.getImageData(0, 0, w, h).data;
            let s = "";
            for (let i = 0; i < data.length; i += 8192)
                s += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
            return btoa(s);
        }, BACKDROP, w, h, box);
        return Buffer.from(rgba, "base64");
    }

    for (const { width, height, name } of [
        { width: 390, height: 844, name: "a phone upright (19.5:9)" },
        { width: 1280, height: 720, name: "a laptop (16:9)" },
    ]) {
        test(`${name}: the backdrop around the box, the box as on its own shape, nothing parked shows`,
            async (t) => {
                const { page, seen, requests } = await openGame(
                    { width, height, deviceScaleFactor: 1 }, SCENE);
                const shot = await settled(page);
                assert.equal(shot.width, width);
                const box = boxIn(width, height);
                const want = await expectedMargins(page, width, height, box);
                assert.ok(requests.includes("art-1x.data"), "the 1x pictures were not loaded");
                assert.ok(!requests.includes("art-2x.data"), "a 1x screen downloaded the 2x pictures");
                assert.deepEqual(seen.error, []);
                await page.close();

                // Outside the box, within the bleed, the picture is the margins'.
                const inBox = (x, y) => x >= box.x - 2 && x < box.x + box.w + 2 && y >= box.y - 2 &&
                    y < box.y + box.h + 2;
                const k = box.w / 640;
                const toWindow = (px, py) => [box.x + px * k, box.y + (960 - py) * k];
                const [sx0, sy0] = toWindow(SPOON.x0, SPOON.y1);
                const [sx1, sy1] = toWindow(SPOON.x1, SPOON.y0);
                const onSpoon = (x, y) => x >= sx0 && x < sx1 && y >= sy0 && y < sy1;
                let n = 0, sum = 0, dark = 0, spoonN = 0, spoonSum = 0;
                for (let y = 0; y < height; y++) {
                    for (let x = 0; x < width; x++) {
                        const i = (y * width + x) * 4;
                        if (inBox(x, y) || want[i + 3] !== 255) continue;
                        const got = pixel(shot, x, y);
                        let d = 0;
                        for (let c = 0; c < 3; c++) d += Math.abs(got[c] - want[i + c]);
                        n++;
                        sum += d / 3;
                        if (got[0] + got[1] + got[2] < 40) dark++;
                        if (onSpoon(x, y)) { spoonN++; spoonSum += d / 3; }
                    }
                }
                const outside = width * height - box.w * box.h;
                t.diagnostic(`${n} of ${outside} pixels outside the box compared, mean difference ` +
                    `${(sum / n).toFixed(2)}; over the parked spoon ${(spoonSum / Math.max(spoonN, 1)).toFixed(2)}`);
                assert.ok(n > outside * 0.9, `only ${n} of ${outside} pixels outside the box lie in the bleed`);
                assert.ok(sum / n < 3, `the margins differ from the backdrop's art by ${(sum / n).toFixed(2)}`);
                assert.ok(dark < n * 0.02, `${dark} of ${n} margin pixels are black`);
                if (spoonN) assert.ok(spoonSum / spoonN < 3, "the spoon parked beside the box shows");
                if (width > box.w) assert.ok(spoonN > 1000, "the spoon's place is not beside the box here");

                // The box: as the same page draws it on a screen of the box's own shape.
                const alone = await openGame({ width: box.w, height: box.h, deviceScaleFactor: 1 }, SCENE);
                const own = await settled(alone.page);
                await alone.page.close();
                let off = 0;
                for (let y = 0; y < box.h; y++)
                    for (let x = 0; x < box.w; x++) {
                        const a = pixel(shot, box.x + x, box.y + y), b = pixel(own, x, y);
                        if (Math.max(...a.map((v, c) => Math.abs(v - b[c]))) > 2) off++;
                    }
                assert.equal(off, 0, `${off} pixels of the box differ from the box drawn alone`);
            });
    }

    test("a dense screen draws the title's PLAY from its 2x picture and downloads only the 2x set",
        async () => {
            const { page, seen, requests } = await openGame(
                { width: 390, height: 844, deviceScaleFactor: 3 }, "MenuScene");
            await new Promise((r) => setTimeout(r, 1500));  // the title's pieces fly in
            assert.ok(requests.includes("art-2x.data"), "the 2x pictures were not loaded");
            assert.ok(!requests.includes("art-1x.data"), "a 2x screen downloaded the 1x pictures too");
            // And so with the pictures after the title (this game started on it: all first).
            assert.ok(requests.includes("art-2x-later.data"), "the later 2x pictures were not loaded");
            assert.ok(!requests.some((r) => r.startsWith("art-1x")), "a 2x screen downloaded 1x pictures");
            const { uploads, alpha } = await page.evaluate(async () => {
                const bytes = window.Module.FS.readFile("/resources-2x/mainscene/playbtn.png");
                const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                    { premultiplyAlpha: "none", colorSpaceConversion: "none" });
                const c = new OffscreenCanvas(bitmap.width, bitmap.height);
                c.getContext("2d").drawImage(bitmap, 0, 0);
                const data = c.getContext("2d").getImageData(0, 0, bitmap.width, bitmap.height).data;
                let alpha = 0;
                for (let i = 3; i < data.length; i += 4) alpha += data[i];
                return { uploads: window.ovfUploads, alpha };
            });
            assert.ok(uploads.some((u) => u.w === 400 && u.h === 400 && u.alpha === alpha),
                "no texture of PLAY's 2x picture was made");
            assert.ok(!uploads.some((u) => u.w === 200 && u.h === 200), "PLAY's 1x picture was drawn");
            assert.deepEqual(seen.error, []);
            await page.close();
        });
});
