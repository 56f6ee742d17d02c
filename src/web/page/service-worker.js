// The page's service worker: on the first load it keeps this build's files in the browser's cache
// and from then on serves them from there, so the installed page starts and plays with no
// network. The build's hash is part of this file, so a new build served makes the browser install
// a new worker, which fetches only the files that changed and then removes the old build's files.
"use strict";

const BUILD = "@SWERVE_BUILD@";
const FILES = @SWERVE_FILES@;
const CACHE_PREFIX = "swerve-";
const CACHE = CACHE_PREFIX + BUILD;
// The files that keep their name; the page itself is checked to be of this build.
const PAGE = "index.html";
const NAMED = ["manifest.webmanifest", "icon.png"];

function hashed(name) {
  return name + "?v=" + FILES[name].hash;
}

// A file of this build: taken from an earlier build's cache when it did not change, else from the
// network (the HTTP cache holds it already when the page has just loaded it).
async function keep(cache, address) {
  const kept = await caches.match(address);
  if (kept) return cache.put(address, kept);
  const response = await fetch(address);
  if (!response.ok) throw new Error("Swerve: " + address + " answered " + response.status);
  return cache.put(address, response);
}

async function install() {
  const cache = await caches.open(CACHE);
  const page = await fetch(PAGE, { cache: "no-cache" });
  if (!page.ok || !(await page.clone().text()).includes(`data-build="${BUILD}"`)) {
    throw new Error("Swerve: the page served is not of build " + BUILD + "; the worker waits for the next load");
  }
  await cache.put(PAGE, page);
  for (const name of NAMED) {
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok) throw new Error("Swerve: " + name + " answered " + response.status);
    await cache.put(name, response);
  }
  for (const name of Object.keys(FILES)) {
    const address = hashed(name);
    if (!(await cache.match(address))) await keep(cache, address);
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's address, with any query (the game's command line), is the page of this build.
function isPage(url) {
  const scope = new URL(self.registration.scope).pathname;
  return url.pathname === scope || url.pathname === scope + PAGE;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const key = request.mode === "navigate" && isPage(url) ? PAGE : request;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(key)) || fetch(request);
  })());
});

// The page asks which build this worker keeps, to know when it can start offline.
self.addEventListener("message", (event) => {
  if (event.data === "build" && event.source) event.source.postMessage({ build: BUILD });
});
