// The loops as the page plays them: every looping sound of sounds.table,
// played looping through the engine's audio in the browser build (the sound
// probe module), repeats exactly the sound as ffmpeg decodes it (encoder delay
// and padding dropped): its first turn starts at the first sample, and at the
// seam the next turn follows the last sample at once, with no gap or leftover.
//
// The page's audio context is a stand-in at 44.1 kHz (the rate web/shell.js
// makes the module's context at) whose node the test pulls as fast as it
// likes: what comes out is what SDL hands the browser, sample for sample, with
// no waiting in real time.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { ROOT, WEB_TEST_DIR, launch, serve, waitFor } from "./support.mjs";

const RATE = 44100;
const WINDOW = 8192;  // frames compared at the start and on each side of the seam
const TOLERANCE = 4;  // 16-bit steps: two decoders round differently (by 2 at most here)

// "path | source | loop | level | encoding" rows marked loop; the stereo one is
// the music, the rest loop as effects (as the game plays them).
const loops = readFileSync(join(ROOT, "resources/sound/sounds.table"), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#"))
    .map((line) => line.split(" | "))
    .filter((cols) => cols.length === 5 && cols[2] === "loop")
    .map((cols) => ({ path: cols[0], music: cols[4].includes("stereo") }));

// From a file: read from a pipe, ffmpeg cannot drop the padding at the end.
function decodeWithFfmpeg(bytes, channels) {
    const dir = mkdtempSync(join(tmpdir(), "ovf-sound-"));
    try {
        const file = join(dir, "sound.mp3");
        writeFileSync(file, bytes);
        const r = spawnSync("ffmpeg", ["-v", "error", "-nostdin", "-i", file, "-f", "s16le", "-ac",
            String(channels), "pipe:1"], { maxBuffer: 256 << 20 });
        assert.equal(r.status, 0, `ffmpeg cannot decode: ${r.stderr}`);
        return new Int16Array(r.stdout.buffer, r.stdout.byteOffset, r.stdout.length / 2);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// In the page, before the module: the stand-in context, and a pull that runs
// SDL's node `frames` times its buffer and keeps the given [from, to) frame
// ranges as 16-bit samples (SDL turns the mixer's 16-bit output into floats
// by / 32768, so this is exact).
function standIn(rate) {
    window.AudioContext = class {
        constructor() {
            this.sampleRate = rate;
            this.state = "running";
            this.destination = {};
            window.ovfAudio = this;
        }
        createScriptProcessor(size, inputs, outputs) {
            this.node = { size, channels: outputs, onaudioprocess: null, connect() {}, disconnect() {} };
            return this.node;
        }
        resume() { return Promise.resolve(); }
        suspend() { return Promise.resolve(); }
        close() { return Promise.resolve(); }
    };
    window.ovfPull = (frames, ranges) => {
        const { node } = window.ovfAudio;
        const data = Array.from({ length: node.channels }, () => new Float32Array(node.size));
        const outputBuffer = { numberOfChannels: node.channels, getChannelData: (c) => data[c] };
        const kept = ranges.map(([from, to]) => new Int16Array((to - from) * node.channels));
        for (let at = 0; at < frames; at += node.size) {
            node.onaudioprocess({ outputBuffer });
            ranges.forEach(([from, to], k) => {
                for (let i = Math.max(from, at); i < Math.min(to, at + node.size); ++i)
                    for (let c = 0; c < node.channels; ++c)
                        kept[k][(i - from) * node.channels + c] = Math.round(data[c][i - at] * 32768);
            });
        }
        const base64 = (a) => {
            const bytes = new Uint8Array(a.buffer);
            let s = "";
            for (let i = 0; i < bytes.length; i += 0x8000)
                s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(s);
        };
        return { channels: node.channels, kept: kept.map(base64) };
    };
}

const fromBase64 = (s) => {
    const b = Buffer.from(s, "base64");
    return new Int16Array(b.buffer, b.byteOffset, b.length / 2);
};

// The first frame of `got` (frames from `start` of the played stream) that
// differs from the sound's own frame at that place, or -1.
function firstDifference(got, channels, start, ref, refChannels, period) {
    const frames = got.length / channels;
    for (let i = 0; i < frames; ++i) {
        const j = (start + i) % period;
        for (let c = 0; c < channels; ++c)
            if (Math.abs(got[i * channels + c] - ref[j * refChannels + (refChannels > 1 ? c : 0)]) > TOLERANCE)
                return i;
    }
    return -1;
}

// Where, from `start`, the sound's first frames come again: what the seam holds
// instead of nothing (a gap, or a leftover of the decoder).
function nextTurnAt(got, channels, start, ref, refChannels) {
    const probe = 2048;
    let best = { at: -1, err: Infinity };
    for (let d = 0; d + probe <= got.length / channels; ++d) {
        let err = 0;
        for (let j = 0; j < probe && err < best.err; ++j)
            err += Math.abs(got[(d + j) * channels] - ref[j * refChannels]);
        if (err < best.err) best = { at: start + d, err };
    }
    return best.at;
}

describe("loops in the page repeat without a gap", () => {
    let server;
    let browser;
    before(async () => {
        assert.ok(existsSync(join(WEB_TEST_DIR, "sound-probe.js")),
            `no sound probe in ${WEB_TEST_DIR} (scripts/web --build-only builds it)`);
        server = await serve([["/tests/", join(ROOT, "tests/web")], ["/", WEB_TEST_DIR]]);
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });

    test("the table has the game's loops", () => {
        assert.ok(loops.length >= 7, `only ${loops.length} loops in sounds.table`);
        assert.ok(loops.some((l) => l.path === "sounds/bgmusic.mp3" && l.music));
    });

    for (const loop of loops) {
        test(`${loop.path} as ${loop.music ? "music" : "an effect"}`, async () => {
            const page = await browser.newPage();
            try {
                await page.evaluateOnNewDocument(standIn, RATE);
                // The file comes back too: the reference is decoded from the same bytes.
                const q = new URLSearchParams({
                    args: JSON.stringify([loop.path, loop.music ? "music" : "effect"]),
                    collect: JSON.stringify([`/resources/${loop.path}`]),
                    module: "sound-probe.js",
                });
                await page.goto(`${server.url}/tests/runner.html?${q}`);
                await waitFor(page, () => window.ovfRun.done, undefined, 60000);
                const run = await page.evaluate(() => window.ovfRun);
                assert.ok(run.out.includes(`sound-probe: playing ${loop.path}`),
                    `the probe did not play it:\n${run.err.join("\n")}`);

                const file = Buffer.from(run.files[`/resources/${loop.path}`], "base64");
                const refChannels = loop.music ? 2 : 1;
                const ref = decodeWithFfmpeg(file, refChannels);
                const period = ref.length / refChannels;
                assert.ok(period > RATE / 10, `${period} frames is too short to be a loop`);

                const seam = [period - WINDOW, period + 4 * WINDOW];
                const pulled = await page.evaluate((frames, ranges) => window.ovfPull(frames, ranges),
                    seam[1], [[0, WINDOW], seam]);
                const { channels } = pulled;
                const [head, around] = pulled.kept.map(fromBase64);

                const faults = [];
                const startBad = firstDifference(head, channels, 0, ref, refChannels, period);
                if (startBad >= 0) {
                    faults.push(`the first turn differs from the sound ${startBad} frames in (it ` +
                        `starts ${nextTurnAt(head, channels, 0, ref, refChannels)} frames late)`);
                }
                const seamPart = around.subarray(0, 2 * WINDOW * channels);
                const seamBad = firstDifference(seamPart, channels, seam[0], ref, refChannels, period);
                if (seamBad >= 0) {
                    const late = nextTurnAt(around.subarray((WINDOW - 1024) * channels), channels,
                        period - 1024, ref, refChannels) - period;
                    faults.push(`at the seam it differs ${seamBad - WINDOW} frames from the turn's ` +
                        `end (the next turn starts ${late} frames late, of a period of ${period})`);
                }
                assert.deepEqual(faults, []);
            } finally {
                await page.close();
            }
        });
    }
});
