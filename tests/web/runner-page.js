// Runs the headless runner module once in a page: the test puts the files the
// run needs in window.ovfRunFiles (path -> text) before the page loads, and
// reads window.ovfRun when it is done (its trace, stderr, exit status, and the
// files it was asked to hand back, base64).
"use strict";
(function () {
    const q = new URLSearchParams(location.search);
    const run = { done: false, status: null, out: [], err: [], files: {} };
    window.ovfRun = run;
    const wanted = JSON.parse(q.get("collect") || "[]");
    const fs = () => window.Module.FS || window.FS;

    function finish(status) {
        if (run.done) return;
        run.status = status;
        for (const path of wanted) {
            try {
                const bytes = fs().readFile(path);
                let s = "";
                for (let i = 0; i < bytes.length; i += 0x8000)
                    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                run.files[path] = btoa(s);
            } catch (e) {
                run.files[path] = null;
            }
        }
        run.done = true;
    }

    window.Module = {
        canvas: document.getElementById("canvas"),
        // The module's .wasm and .data sit at the root, beside the game's.
        locateFile: (path) => "/" + path,
        arguments: JSON.parse(q.get("args") || "[]"),
        print: (t) => run.out.push(t),
        printErr: (t) => run.err.push(t),
        preRun: [() => {
            for (const [path, text] of Object.entries(window.ovfRunFiles || {})) {
                const dir = path.slice(0, path.lastIndexOf("/"));
                if (dir) fs().mkdirTree(dir);
                fs().writeFile(path, text);
            }
        }],
        onExit: (status) => finish(status),
        quit: (status) => finish(status),
        postRun: [() => setTimeout(() => finish(run.status ?? 0), 0)],
        onAbort: (what) => {
            run.err.push("abort: " + what);
            finish(99);
        },
    };
    window.addEventListener("error", (e) => {
        run.err.push("error: " + e.message);
        finish(98);
    });
    const script = document.createElement("script");
    script.src = "/" + (q.get("module") || "ovenfrolic-runner.js");
    document.body.appendChild(script);
})();
