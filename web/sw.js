// The offline copy: every file of the exported site (precache.js lists them, under a version drawn
// from their bytes) is kept in a cache of that version. Requests for them are answered from it, so
// after one visit the game starts and plays with no network; a new export is a new version, cached
// whole before the old one is let go.
"use strict";
importScripts("precache.js");

const SITE = self.RIDGELINE_SITE;
const CACHE = "ridgeline-" + SITE.version;
const PREFIX = "ridgeline-";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(SITE.files.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      // The page itself however it is asked for ("./", "index.html", with a query).
      const hit = (await cache.match(req, { ignoreSearch: true })) ||
        (req.mode === "navigate" ? await cache.match("index.html") : undefined);
      return hit || fetch(req);
    }),
  );
});
