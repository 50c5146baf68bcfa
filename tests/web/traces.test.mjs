// The runner built for the page plays every headless script and writes the
// same trace, line for line, as the native runner with the same seed.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { SCRIPTS_DIR, launch, runInPage, runNative, scriptArgs, serveBuild } from "./support.mjs";

const scripts = readdirSync(SCRIPTS_DIR).filter((f) => f.endsWith(".script")).sort();
// Every script with the seed the trace tests use, and the four lines once more
// with another seed (their random draws differ).
const table = [
    ...scripts.map((name) => ({ name, seed: 1 })),
    ...scripts.filter((n) => n.endsWith("_line.script")).map((name) => ({ name, seed: 20261225 })),
];

describe("runner traces in the page equal the native ones", () => {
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

    for (const { name, seed } of table) {
        test(`${name} seed ${seed}`, async () => {
            const text = readFileSync(join(SCRIPTS_DIR, name), "utf8");
            const args = ["--headless", "--seed", String(seed), ...scriptArgs(text)];
            const native = runNative([...args, "--script", join(SCRIPTS_DIR, name)]);
            assert.equal(native.status, 0, `native run failed:\n${native.stderr}`);
            const web = await runInPage(browser, server, {
                args: [...args, "--script", `/scripts/${name}`],
                files: { [`/scripts/${name}`]: text },
            });
            assert.equal(web.status, 0, `page run failed:\n${web.stderr}`);
            assert.ok(native.stdout.split("\n").length > 10, "the native trace is too short to tell");
            // Equal line for line; on a difference the first differing line shows.
            const a = web.stdout.split("\n");
            const b = native.stdout.split("\n");
            const first = a.findIndex((line, i) => line !== b[i]);
            assert.ok(first < 0 && a.length === b.length,
                `traces differ at line ${first + 1}:\n page:   ${a[first]}\n native: ${b[first]}`);
        });
    }
});
