// The page around the game module: fits the canvas, loads the pictures for the
// screen's density (what the splash and the title need first, the rest while
// the title plays), shows the loading screen and waits for a first tap (a
// browser keeps sound locked until one), turns
// the browser's back button into the game's back key, draws the grown-ups'
// check before any link or the store page opens, and keeps the game for
// offline play (sw.js). window.ovfPage tells tests (and curious grown-ups)
// what the game is doing.
"use strict";

(function () {
    const GAME_SCRIPT = "ovenfrolic.js";
    const ASPECT = 2 / 3;  // width : height, portrait

    const stage = document.getElementById("stage");
    const canvas = document.getElementById("canvas");
    const startOverlay = document.getElementById("start");
    const startButton = document.getElementById("start-button");
    const startWords = document.getElementById("start-words");
    const startNote = document.getElementById("start-note");
    const progress = document.getElementById("start-progress");

    const page = {
        scene: "",
        music: "stopped",
        volumes: {},  // "music" / "effects" -> the last volume set
        reports: [],  // every "what=value" the game reported, in order
        started: false,
        running: false,  // the game's loop runs (false again once it ended)
        ended: [],  // why each run of the game ended: "back" or "other"
        tapMs: null,  // page time of the first tap
        readyMs: null,  // page time the start button appeared
        firstSceneMs: null,  // page time of the game's first scene (its first frame)
        errors: [],
        links: [],  // links a grown-up let through
        offline: "none",  // the service worker: "none", "installing", "ready"
        later: "coming",  // the files after the title: "coming", "here", "failed"
        laterMs: null,  // page time they were all in
        waiting: false,  // the game waits for them (its play button was pressed)
    };
    window.ovfPage = page;

    // ---- canvas: the whole window, backing store in device pixels; the game
    // draws its 2:3 box in the middle and the scene's backdrop around it

    function fit() {
        const vw = window.innerWidth;
        const vh = window.innerHeight;
        // The panels are sized by the game's box.
        stage.style.setProperty("--unit", (Math.min(vw, vh * ASPECT) / 100).toFixed(2) + "px");
        // Once the game runs, SDL keeps the backing store at this CSS size
        // times devicePixelRatio itself (and tells the game).
        if (page.started) return;
        const dpr = window.devicePixelRatio || 1;
        canvas.width = Math.floor(vw * dpr);
        canvas.height = Math.floor(vh * dpr);
    }
    fit();
    // Registered before the module's own handler, which reads the new size.
    window.addEventListener("resize", fit);

    // ---- sound: every AudioContext the module makes is resumed on the first tap,
    // and runs at the rate of the game's sounds unless the module asks for
    // another: SDL then plays them as they are, and the browser resamples the
    // context's output for the device as one stream. Resampled by SDL (at a
    // device's 48 kHz), a looping effect is converted whole and each turn ends
    // short by a few frames, with a click.

    const SOUND_RATE = 44100;
    const audioContexts = [];
    for (const name of ["AudioContext", "webkitAudioContext"]) {
        const Original = window[name];
        if (typeof Original !== "function") continue;
        window[name] = class extends Original {
            constructor(...args) {
                super(...(args.length ? args : [{ sampleRate: SOUND_RATE }]));
                audioContexts.push(this);
                if (page.started) this.resume();
            }
        };
    }
    function unlockAudio() {
        for (const ctx of audioContexts) if (ctx.state === "suspended") ctx.resume();
    }
    page.audioStates = () => audioContexts.map((c) => c.state);

    // ---- back: the browser's back button is the game's back key; on the
    // title, where the game would end, it leaves the page

    let leaving = false;
    function armBackButton() {
        // One extra history entry: going back lands on it and stays in the game.
        history.pushState({ ovf: true }, "");
        window.addEventListener("popstate", () => {
            if (leaving) return;
            history.pushState({ ovf: true }, "");
            if (!grownups.hidden) {
                closeGrownUps("closed");
            } else if (page.running && window.Module._ovf_back_button) {
                // Unlike Escape, this back key may end the game (and so leave).
                window.Module._ovf_back_button();
            }
        });
    }

    // The game ended: its back key on the title leaves the page, giving back
    // the entry the page added; anything else shows the start screen again.
    function gameEnded(reason) {
        page.running = false;
        page.ended.push(reason);
        if (reason === "back") {
            leaving = true;
            history.go(-2);
            // A first page of its tab has nowhere to go back to.
            setTimeout(() => {
                leaving = false;
                offerStart(restartGame);
            }, 500);
            return;
        }
        offerStart(restartGame);
    }
    function restartGame() {
        canvas.focus();
        window.Module._ovf_restart();
        page.running = true;
    }

    // ---- the grown-ups' check: a three-digit number in words, typed on a pad

    const grownups = document.getElementById("grownups");
    const grownupsTitle = document.getElementById("grownups-title");
    const grownupsMessage = document.getElementById("grownups-message");
    const grownupsRetry = document.getElementById("grownups-retry");
    const question = document.getElementById("grownups-question");
    const entryCells = [...document.querySelectorAll("#grownups-entry span")];
    const pad = document.getElementById("grownups-pad");
    const cancel = document.getElementById("grownups-cancel");
    const ATTEMPTS = 3;  // a wrong entry brings a new number, this many in all

    const SMALL = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen"];
    const TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
        "ninety"];
    // 100 to 999 as the window's dialog writes them: "seven hundred and twenty-five".
    function numberInWords(n) {
        let words = SMALL[Math.floor(n / 100)] + " hundred";
        const rest = n % 100;
        if (rest === 0) return words;
        words += " and ";
        if (rest < 20) return words + SMALL[rest];
        return words + TENS[Math.floor(rest / 10)] + (rest % 10 ? "-" + SMALL[rest % 10] : "");
    }

    function randomInt(lo, hi) {
        const r = new Uint32Array(1);
        crypto.getRandomValues(r);
        return lo + (r[0] % (hi - lo + 1));
    }

    function isHttpsPage(url) {
        try {
            return new URL(url).protocol === "https:" && /^https:\/\/[^\s]+$/.test(url);
        } catch (e) {
            return false;
        }
    }

    // The check in progress: its link, the number asked, the digits typed.
    let check = null;

    function askNumber() {
        let n;
        do n = randomInt(100, 999); while (n === check.number);
        check.number = n;
        check.typed = "";
        question.textContent = numberInWords(n);
        grownupsRetry.hidden = check.attempt === 0;
        showTyped();
    }
    function showTyped() {
        entryCells.forEach((cell, i) => (cell.textContent = check.typed[i] || ""));
    }
    function closeGrownUps(why) {
        if (!check) return;
        const url = check.url;
        check = null;
        grownups.hidden = true;
        if (why !== "passed")
            console.log("link: " + url + " (the grown-ups' check was not passed; not opened)");
    }
    function typeDigit(d) {
        if (!check) return;
        if (d === "delete") {
            check.typed = check.typed.slice(0, -1);
            showTyped();
            return;
        }
        check.typed += d;
        showTyped();
        if (check.typed.length < 3) return;
        if (Number(check.typed) === check.number) {
            const url = check.url;
            closeGrownUps("passed");
            page.links.push(url);
            console.log("link: " + url + " (opening in a new tab)");
            const tab = window.open(url, "_blank", "noopener,noreferrer");
            if (tab) tab.opener = null;
            return;
        }
        if (++check.attempt >= ATTEMPTS) {
            closeGrownUps("wrong");
            return;
        }
        askNumber();
    }

    for (const d of ["1", "2", "3", "4", "5", "6", "7", "8", "9", "delete", "0"]) {
        const key = document.createElement("button");
        key.type = "button";
        key.textContent = d === "delete" ? "\u232b" : d;
        if (d === "delete") key.setAttribute("aria-label", "Delete");
        key.dataset.key = d;
        key.addEventListener("click", () => typeDigit(d));
        pad.appendChild(key);
    }
    cancel.addEventListener("click", () => closeGrownUps("closed"));
    // While the check is open the keyboard is the grown-up's too (digits,
    // Backspace, Escape to close) and none of it reaches the game: this runs
    // before the module's own listener on the window.
    window.addEventListener("keydown", (e) => {
        if (!check) return;
        e.stopImmediatePropagation();
        e.preventDefault();
        if (/^[0-9]$/.test(e.key)) typeDigit(e.key);
        else if (e.key === "Backspace") typeDigit("delete");
        else if (e.key === "Escape") closeGrownUps("closed");
    }, true);
    window.addEventListener("keyup", (e) => {
        if (check || !grownups.hidden) e.stopImmediatePropagation();
    }, true);

    // purpose: { title, message, cancel } from the game (the rating prompt's
    // texts), or the defaults for a plain link.
    function askGrownUp(url, purpose) {
        if (!isHttpsPage(url)) {
            console.log("link: " + url + " (not an https page; not opened)");
            return;
        }
        if (check) closeGrownUps("closed");
        const p = purpose || {};
        grownupsTitle.textContent = p.title || "For grown-ups";
        grownupsMessage.textContent = p.message || "This opens a page outside the game.";
        cancel.textContent = p.cancel || "Back to the game";
        check = { url, number: 0, typed: "", attempt: 0 };
        askNumber();
        grownups.hidden = false;
    }

    // ---- console: log lines to console.log, real errors to console.error

    // The engine writes its log to stderr; only failures are errors in the page.
    const REAL_ERROR = /^(Aborted|abort|RuntimeError|exception|Uncaught|error|fatal|cannot |missing |unknown sprite frame)|not found|will not load|failed/i;
    function printErr(text) {
        if (REAL_ERROR.test(text)) {
            page.errors.push(text);
            console.error(text);
        } else {
            console.log(text);
        }
    }
    window.addEventListener("error", (e) => page.errors.push(String(e.message)));

    // ---- frame times: how long each animation-frame callback (the game's
    // frame) ran, the last few hundred

    const frameMs = [];
    const nativeRaf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => nativeRaf((t) => {
        const t0 = performance.now();
        try {
            cb(t);
        } finally {
            frameMs.push(performance.now() - t0);
            if (frameMs.length > 600) frameMs.shift();
        }
    });
    page.frameTimes = (n) => {
        const last = frameMs.slice(-n).sort((a, b) => a - b);
        const mean = last.reduce((a, b) => a + b, 0) / Math.max(1, last.length);
        return { frames: last.length, mean, p95: last[Math.floor(last.length * 0.95)] || 0 };
    };

    // ---- the start screen: a bar while loading, then the play button

    let onStart = null;  // what the next tap on the play button does
    let updating = false;  // a newer build takes over: the page loads again
    function offerStart(action) {
        onStart = action;
        startOverlay.classList.add("ready");
        startOverlay.hidden = false;
        startButton.disabled = false;
        startWords.textContent = "Tap to start";
        startNote.textContent = "";
        if (page.readyMs === null) page.readyMs = performance.now();
    }
    // A bar of the page's (its fill the bar's one child) at `fraction` of full.
    function fillBar(bar, fraction) {
        const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
        bar.firstElementChild.style.width = percent + "%";
        bar.setAttribute("aria-valuenow", String(percent));
    }
    const showProgress = (fraction) => fillBar(progress, fraction);
    // The game waits for its later files (the title's play button): a bar
    // over the title until they are in.
    const waitOverlay = document.getElementById("wait");
    const waitBar = document.getElementById("wait-progress");
    const waitNote = document.getElementById("wait-note");
    function showWaiting(on) {
        page.waiting = on && page.later !== "here";
        waitOverlay.hidden = !page.waiting;
        showWaitProgress();
    }
    function showWaitProgress() {
        if (!page.waiting) return;
        const { got, total } = laterProgress;
        fillBar(waitBar, total > 0 ? got / total : 0);
    }

    function tapped(event) {
        if (!onStart || updating) return;
        if (event) event.preventDefault();
        const action = onStart;
        onStart = null;
        page.started = true;
        if (page.tapMs === null) page.tapMs = performance.now();
        unlockAudio();
        startOverlay.hidden = true;
        startButton.disabled = true;
        action();
    }
    startButton.addEventListener("click", tapped);
    startButton.addEventListener("touchend", tapped);

    // ---- the module

    const params = new URLSearchParams(location.search);
    const args = [];
    if (params.get("scene")) args.push("--scene", params.get("scene"));
    if (params.get("seed")) args.push("--seed", params.get("seed"));

    // The pictures that come in two densities, each set a package of its own:
    // the 2x set where a CSS pixel has 1.5 device pixels or more (the game
    // draws with it there), else the 1x set, so a 1x screen downloads only 1x.
    const density = (window.devicePixelRatio || 1) >= 1.5 ? "2x" : "1x";

    // ---- the files after the title: the splash and the title come with the
    // module; the rest downloads once the play button shows (so it takes no
    // bandwidth from them) and goes into the module's file system. A game
    // started on another scene (?scene=) waits for all of it instead.

    const LATER = ["later", "art-" + density + "-later"];
    const allFirst = Boolean(params.get("scene"));
    let fsReady = false;  // the module's file system takes files (its preRun ran)
    let runtimeReady = false;
    let laterFetch = null;
    let laterFiles = null;  // fetched, not yet written: [{ meta, bytes }]
    const laterProgress = { got: 0, total: 0 };

    // What the page fetched itself goes into the cache the service worker of
    // this build fills, so that its install does not download it again.
    const keeping = [];  // the worker registers once these are in
    function keepForOffline(file, response) {
        const build = self.ovfBuild;
        if (!build || !build.version || !("caches" in window)) return;
        keeping.push(caches.open("ovf-" + build.version).then((cache) => cache.put(file, response))
            .catch(() => { /* a full disk: the worker downloads it itself */ }));
    }

    // A package's list of files and its data, asked for together (one
    // round trip, not two).
    async function fetchPackage(name) {
        const listed = fetch(name + ".json").then((r) => {
            if (!r.ok) throw new Error(name + ".json: " + r.status);
            return r.clone().json().then((meta) => {
                keepForOffline(name + ".json", r);
                return meta;
            });
        }).then((meta) => {
            laterProgress.total += meta.remote_package_size;
            showWaitProgress();
            return meta;
        });
        const response = await fetch(name + ".data");
        if (!response.ok) throw new Error(name + ".data: " + response.status);
        const chunks = [];
        const reader = response.body.getReader();
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            chunks.push(value);
            laterProgress.got += value.length;
            showWaitProgress();
        }
        const meta = await listed;
        const bytes = new Uint8Array(meta.remote_package_size);
        let at = 0;
        for (const c of chunks) {
            if (at + c.length > bytes.length) throw new Error(name + ".data is too long");
            bytes.set(c, at);
            at += c.length;
        }
        if (at !== bytes.length) throw new Error(name + ".data ends early");
        keepForOffline(name + ".data", new Response(bytes,
            { headers: { "Content-Type": "application/octet-stream" } }));
        return { meta, bytes };
    }
    const LATER_TRIES = 4;  // a phone's connection drops now and then: try again, slower each time
    function fetchLater(tries = 1) {
        if (laterFetch && tries === 1) return laterFetch;
        laterProgress.got = 0;
        laterProgress.total = 0;
        laterFetch = Promise.all(LATER.map(fetchPackage))
            .then((packages) => {
                laterFiles = packages;
                writeLater();
            })
            .catch((e) => {
                if (tries < LATER_TRIES) {
                    console.log("the game's later files: " + e + "; trying again");
                    return new Promise((r) => setTimeout(r, 1000 * tries))
                        .then(() => fetchLater(tries + 1));
                }
                page.later = "failed";
                printErr("error: the game's later files could not be loaded: " + e);
                startNote.textContent = "The game could not be loaded.";
                waitNote.textContent = "The game could not be loaded. Check the connection and load the page again.";
            });
        return laterFetch;
    }
    // Into the file system once both the files and the file system are there.
    function writeLater() {
        if (!laterFiles || !fsReady) return;
        const M = window.Module;
        for (const { meta, bytes } of laterFiles) {
            for (const f of meta.files) {
                const slash = f.filename.lastIndexOf("/");
                const dir = f.filename.slice(0, slash);
                M.FS_createPath("/", dir.slice(1), true, true);
                M.FS_createDataFile(dir, f.filename.slice(slash + 1),
                    bytes.subarray(f.start, f.end), true, true, true);
            }
        }
        laterFiles = null;
        page.later = "here";
        page.laterMs = performance.now();
        M.ovfFilesComing = false;
        if (allFirst) runDependency("removeRunDependency")("ovf-later-files");
        if (runtimeReady && M._ovf_files_arrived) M._ovf_files_arrived();
        showWaiting(false);
        Promise.all(keeping).then(registerServiceWorker);
    }

    let waiting = false;  // the first-tap run dependency is in place
    // Older Emscripten output keeps these as globals only.
    const runDependency = (name) => window.Module[name] || window[name];
    window.Module = {
        canvas,
        arguments: args,
        print: (text) => console.log(text),
        printErr,
        ovfOpenLink: askGrownUp,
        ovfGameEnded: gameEnded,
        // The game's start asks: do files come after it has started?
        ovfFilesComing: !allFirst,
        ovfReport: (what, value) => {
            page.reports.push(what + "=" + value);
            if (what === "waiting") showWaiting(value === "files");
            if (what === "scene") {
                page.scene = value;
                if (page.firstSceneMs === null) page.firstSceneMs = performance.now();
            }
            if (what === "music") page.music = value;
            if (what.startsWith("volume ")) page.volumes[what.slice(7)] = Number(value);
        },
        // The game starts on the first tap, with the module already loaded.
        preRun: [() => {
            fsReady = true;
            if (allFirst && page.later === "coming")
                runDependency("addRunDependency")("ovf-later-files");
            writeLater();
            if (page.started) return;
            waiting = true;
            runDependency("addRunDependency")("ovf-first-tap");
        }],
        onRuntimeInitialized: () => {
            runtimeReady = true;
            page.running = true;
        },
        onAbort: () => {
            // Nothing of this module can run again: a fresh page can.
            page.running = false;
            page.ended.push("abort");
            offerStart(() => location.reload());
        },
        setStatus: (text) => {
            // "Downloading data... (350268/1960304)": only the bar shows it.
            const m = /\((\d+)\/(\d+)\)/.exec(text || "");
            if (m && Number(m[2]) > 0) showProgress(Number(m[1]) / Number(m[2]));
        },
        monitorRunDependencies: (left) => {
            if (waiting && left === 1 && !onStart && !page.started) {
                showProgress(1);
                fetchLater();
                offerStart(() => {
                    armBackButton();
                    canvas.focus();
                    runDependency("removeRunDependency")("ovf-first-tap");
                });
            }
        },
    };

    // The picture set's loader runs before the game's, whose start waits for
    // the package.
    page.art = "art-" + density + ".js";
    for (const src of [page.art, GAME_SCRIPT]) {
        const script = document.createElement("script");
        script.src = src;
        script.async = false;  // in this order
        script.onerror = () => {
            startWords.textContent = "";
            startNote.textContent = "The game could not be loaded.";
            printErr("error: " + src + " could not be loaded");
        };
        document.body.appendChild(script);
    }

    if (allFirst) fetchLater();

    // ---- offline: the service worker keeps this build's files (ovf-build.js
    // lists them); a newer build waits until a page that has not started yet
    // can take it whole, by loading again. On a first visit it registers once
    // every file is here: its own downloads would take the bandwidth the game
    // needs to start.

    let registered = false;
    function registerServiceWorker() {
        const build = self.ovfBuild;
        if (registered || !("serviceWorker" in navigator) || !build ||
            !Object.keys(build.files || {}).length)
            return;
        registered = true;
        page.offline = "installing";
        const takeUpdate = (worker) => {
            if (!worker || page.started || !navigator.serviceWorker.controller) return;
            // From here the page loads again: it must not start the old build.
            updating = true;
            worker.postMessage("take-over");
        };
        const whenInstalled = (worker) => {
            if (!worker) return;
            worker.addEventListener("statechange", () => {
                if (worker.state === "installed" && navigator.serviceWorker.controller)
                    takeUpdate(worker);
            });
        };
        // The worker keeps the picture set of this screen's density.
        navigator.serviceWorker.register("sw.js?art=" + density).then((reg) => {
            takeUpdate(reg.waiting);
            whenInstalled(reg.installing);
            reg.addEventListener("updatefound", () => whenInstalled(reg.installing));
            return navigator.serviceWorker.ready;
        }).then(() => {
            page.offline = "ready";
        }).catch((e) => {
            page.offline = "none";
            console.log("offline play is not available: " + e);
        });
        let reloading = false;
        navigator.serviceWorker.addEventListener("controllerchange", () => {
            // Only a page that has not started loads again; a running game
            // keeps the build it has until its next visit.
            if (reloading || !updating) return;
            reloading = true;
            location.reload();
        });
    }
    // A return visit: the worker serves the files, and looks for a newer build at once.
    if ("serviceWorker" in navigator && navigator.serviceWorker.controller) registerServiceWorker();
})();
