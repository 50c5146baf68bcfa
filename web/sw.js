// Keeps one build of the game for offline play: the page, its loader, the
// module, the data, the icons and the picture set the page registered it for
// (sw.js?art=1x or 2x, by the screen's density), all in one cache named after
// the build.
// A new build is a new worker (scripts/web writes the build into this file):
// it fills its own cache whole before it takes over and then drops the old
// one, so a page never mixes a loader of one build with a module of another.
"use strict";

const BUILD = "@OVF_BUILD@";
const CACHE = "ovf-" + BUILD;
importScripts("ovf-build.js");

const ART = new URL(self.location.href).searchParams.get("art");

self.addEventListener("install", (event) => {
    const files = [...Object.keys(self.ovfBuild.files), ...((self.ovfBuild.art || {})[ART] || [])];
    event.waitUntil(caches.open(CACHE).then(async (cache) => {
        // What a page of this build kept here already (the packages it loaded
        // after its play button) is not downloaded a second time; the rest
        // comes past the browser's HTTP cache: this build's files, not older copies.
        const missing = [];
        for (const f of ["./", ...files]) if (!(await cache.match(f))) missing.push(f);
        await cache.addAll(missing.map((f) => new Request(f, { cache: "reload" })));
    }));
});

// The page asks for a waiting build while it has not started the game.
self.addEventListener("message", (event) => {
    if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith("ovf-") && k !== CACHE)
            .map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== location.origin) return;
    // The page's address may carry ?scene= and ?seed=: it is still the page.
    const isPage = request.mode === "navigate" &&
        (url.pathname.endsWith("/") || url.pathname.endsWith("/index.html"));
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(isPage ? "./" : request, { ignoreSearch: isPage }))
        .then((hit) => hit || fetch(request)));
});
