// The page around the game module: fits the canvas, loads the pictures for the
// screen's density, waits for a first tap (a browser keeps sound locked until
// one), turns the browser's back button into the game's back key, and draws
// the grown-ups' check before any link opens.
// window.ovfPage tells tests (and curious grown-ups) what the game is doing.
"use strict";

(function () {
    const GAME_SCRIPT = "ovenfrolic.js";
    const ASPECT = 2 / 3;  // width : height, portrait

    const stage = document.getElementById("stage");
    const canvas = document.getElementById("canvas");
    const startOverlay = document.getElementById("start");
    const startButton = document.getElementById("start-button");
    const startNote = document.getElementById("start-note");

    const page = {
        scene: "",
        music: "stopped",
        volumes: {},  // "music" / "effects" -> the last volume set
        reports: [],  // every "what=value" the game reported, in order
        started: false,
        tapMs: null,  // page time of the first tap
        firstSceneMs: null,  // page time of the game's first scene (its first frame)
        errors: [],
        links: [],  // links a grown-up let through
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

    // ---- sound: every AudioContext the module makes is resumed on the first tap

    const audioContexts = [];
    for (const name of ["AudioContext", "webkitAudioContext"]) {
        const Original = window[name];
        if (typeof Original !== "function") continue;
        window[name] = class extends Original {
            constructor(...args) {
                super(...args);
                audioContexts.push(this);
                if (page.started) this.resume();
            }
        };
    }
    function unlockAudio() {
        for (const ctx of audioContexts) if (ctx.state === "suspended") ctx.resume();
    }
    page.audioStates = () => audioContexts.map((c) => c.state);

    // ---- back: the browser's back button and Escape are the game's back key

    function sendBackKey() {
        for (const type of ["keydown", "keyup"]) {
            window.dispatchEvent(new KeyboardEvent(type, {
                key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true,
            }));
        }
    }
    function armBackButton() {
        // One extra history entry: going back lands on it and stays in the game.
        history.pushState({ ovf: true }, "");
        window.addEventListener("popstate", () => {
            history.pushState({ ovf: true }, "");
            if (page.started && grownups.hidden) sendBackKey();
        });
    }

    // ---- the grown-ups' check: a sum with three answers, only one right

    const grownups = document.getElementById("grownups");
    const question = document.getElementById("grownups-question");
    const answers = document.getElementById("grownups-answers");
    document.getElementById("grownups-cancel").addEventListener("click", () => {
        grownups.hidden = true;
    });

    function isHttpsPage(url) {
        try {
            return new URL(url).protocol === "https:" && /^https:\/\/[^\s]+$/.test(url);
        } catch (e) {
            return false;
        }
    }

    function randomInt(lo, hi) {
        const r = new Uint32Array(1);
        crypto.getRandomValues(r);
        return lo + (r[0] % (hi - lo + 1));
    }

    function askGrownUp(url) {
        if (!isHttpsPage(url)) {
            console.log("link: " + url + " (not an https page; not opened)");
            return;
        }
        const a = randomInt(2, 9);
        const b = randomInt(2, 9);
        const sum = a + b;
        const choices = [sum];
        while (choices.length < 3) {
            const wrong = sum + randomInt(-3, 3);
            if (!choices.includes(wrong)) choices.push(wrong);
        }
        choices.sort(() => randomInt(0, 1) * 2 - 1);
        question.textContent = "What is " + a + " + " + b + "?";
        answers.replaceChildren();
        for (const c of choices) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = String(c);
            button.addEventListener("click", () => {
                grownups.hidden = true;
                if (c !== sum) {
                    console.log("link: " + url + " (the grown-ups' check was not passed; not opened)");
                    return;
                }
                page.links.push(url);
                console.log("link: " + url + " (opening in a new tab)");
                const tab = window.open(url, "_blank", "noopener,noreferrer");
                if (tab) tab.opener = null;
            });
            answers.appendChild(button);
        }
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

    // ---- the module

    const params = new URLSearchParams(location.search);
    const args = [];
    if (params.get("scene")) args.push("--scene", params.get("scene"));
    if (params.get("seed")) args.push("--seed", params.get("seed"));

    let tapped = false;
    let waiting = false;  // the first-tap run dependency is in place
    // Older Emscripten output keeps these as globals only.
    const runDependency = (name) => window.Module[name] || window[name];
    window.Module = {
        canvas,
        arguments: args,
        print: (text) => console.log(text),
        printErr,
        ovfOpenLink: askGrownUp,
        ovfReport: (what, value) => {
            page.reports.push(what + "=" + value);
            if (what === "scene") {
                page.scene = value;
                if (page.firstSceneMs === null) page.firstSceneMs = performance.now();
            }
            if (what === "music") page.music = value;
            if (what.startsWith("volume ")) page.volumes[what.slice(7)] = Number(value);
        },
        // The game starts on the first tap, with the module already loaded.
        preRun: [() => {
            if (tapped) return;
            waiting = true;
            runDependency("addRunDependency")("ovf-first-tap");
        }],
        onRuntimeInitialized: () => {
            page.started = true;
        },
        setStatus: (text) => {
            if (text) startNote.textContent = text;
        },
        monitorRunDependencies: (left) => {
            if (waiting && left === 1 && startButton.disabled) {
                startButton.disabled = false;
                startButton.textContent = "Tap to start";
                startNote.textContent = "";
            }
        },
    };

    function start(event) {
        if (tapped || !waiting) return;
        if (event) event.preventDefault();
        tapped = true;
        page.tapMs = performance.now();
        unlockAudio();
        startOverlay.hidden = true;
        armBackButton();
        canvas.focus();
        runDependency("removeRunDependency")("ovf-first-tap");
    }
    startButton.addEventListener("click", start);
    startButton.addEventListener("touchend", start);

    // The pictures that come in two densities, each set a package of its own:
    // the 2x set where a CSS pixel has 1.5 device pixels or more (the game
    // draws with it there), else the 1x set, so a 1x screen downloads only 1x.
    // Its loader runs before the game's, whose start waits for the package.
    page.art = (window.devicePixelRatio || 1) >= 1.5 ? "art-2x.js" : "art-1x.js";
    for (const src of [page.art, GAME_SCRIPT]) {
        const script = document.createElement("script");
        script.src = src;
        script.async = false;  // in this order
        script.onerror = () => printErr("error: " + src + " could not be loaded");
        document.body.appendChild(script);
    }
})();
