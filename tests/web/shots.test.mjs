// Pictures of a few scenes drawn by the runner module in the page (WebGL on
// SwiftShader) against the native runner's (OpenGL on Mesa), same script and
// seed. Edges are rasterised a little differently, so the rule is a tolerance:
// at most MAX_OFF of the pixels may differ by more than OFF in any channel,
// and the mean difference must stay under MAX_MEAN.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { PNG } from "pngjs";

import { colourCount, launch, runInPage, runNative, serveBuild } from "./support.mjs";

const OFF = 48;
const MAX_OFF = 0.005;
const MAX_MEAN = 1.5;

const table = [
    { scene: "MenuScene", wait: 2.5 },
    { scene: "SelectionScene", wait: 2 },
    { scene: "DoughMakingScene", wait: 1.5 },
    { scene: "CakeDecorationScene", wait: 1.5 },
];

export function compare(a, b) {
    assert.equal(a.width, b.width);
    assert.equal(a.height, b.height);
    let off = 0;
    let sum = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; c++) {
            const d = Math.abs(a.data[i + c] - b.data[i + c]);
            sum += d;
            worst = Math.max(worst, d);
        }
        if (worst > OFF) off++;
    }
    const pixels = a.width * a.height;
    return { offShare: off / pixels, mean: sum / (pixels * 3) };
}

describe("scenes drawn in the page look as they do natively", () => {
    let server;
    let browser;
    let dir;
    before(async () => {
        server = await serveBuild();
        browser = await launch();
        dir = mkdtempSync(join(tmpdir(), "ovf-shots-"));
    });
    after(async () => {
        await browser?.close();
        await server?.close();
        rmSync(dir, { recursive: true, force: true });
    });

    for (const { scene, wait } of table) {
        test(scene, async (t) => {
            const args = ["--headless", "--seed", "1", "--scene", scene];
            const nativeShot = join(dir, `${scene}-native.png`);
            writeFileSync(join(dir, `${scene}.script`), `wait ${wait}\nshot ${nativeShot}\n`);
            const native = runNative([...args, "--script", join(dir, `${scene}.script`)]);
            assert.equal(native.status, 0, native.stderr);
            const web = await runInPage(browser, server, {
                args: [...args, "--script", "/shot.script"],
                files: { "/shot.script": `wait ${wait}\nshot /shot.png\n` },
                collect: ["/shot.png"],
            });
            assert.equal(web.status, 0, web.stderr);
            assert.ok(web.files["/shot.png"], "the page run wrote no picture");
            writeFileSync(join(dir, `${scene}-page.png`), web.files["/shot.png"]);
            const a = PNG.sync.read(web.files["/shot.png"]);
            const b = PNG.sync.read(readFileSync(nativeShot));
            assert.ok(colourCount(a) > 20, "the page's picture is blank");
            const { offShare, mean } = compare(a, b);
            t.diagnostic(`${(offShare * 100).toFixed(3)}% off, mean ${mean.toFixed(3)}`);
            const keep = process.env.OVF_KEEP_SHOTS;
            if (keep) for (const k of ["page", "native"])
                writeFileSync(join(keep, `${scene}-${k}.png`), readFileSync(join(dir, `${scene}-${k}.png`)));
            assert.ok(offShare <= MAX_OFF && mean <= MAX_MEAN,
                `${scene}: ${(offShare * 100).toFixed(2)}% of pixels off by more than ${OFF}, ` +
                `mean difference ${mean.toFixed(2)}`);
        });
    }
});
