// Keeps the page for offline play. Every file of the build is cached when the worker installs,
// under a cache named after the build's contents, and answered from there; a new build brings a
// new worker, which takes over at once, so that a reload runs the new build. The build writes the
// lists of files and their hash below.
// A file whose name holds a hash of its content never changes, so it may come from the browser's
// own cache; the others are fetched past it, since it may still hold those of the build before.
const hashed = [/*HASHED*/];
// A browser keeps the program that it runs: its WebAssembly, or where it runs none, the same
// program as JavaScript alone, which no other browser asks for.
const fallback = "/*FALLBACK*/";
const runsWasm = typeof WebAssembly === "object";
const kept = hashed.filter((file) => (runsWasm ? file !== fallback : !file.endsWith(".wasm")));
const named = [/*NAMED*/];
const cache = "fervolino-/*BUILD*/";
const contentNamed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The build that each open page runs, by the cache that this worker answered it from. A page that
// another worker answered, or this one before it last stopped, runs a build that it cannot tell.
const builds = new Map();

// The caches of older builds go once every open page runs this one: till then, a page of an older
// build may still ask for a file of its own, a picture when its window first opens.
async function prune() {
  const open = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  if (!open.every((page) => builds.get(page.id) === cache)) return;
  for (const name of await caches.keys())
    if (name !== cache && name.startsWith("fervolino-")) await caches.delete(name);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const store = await caches.open(cache);
    await store.addAll([...kept, ...named.map((file) => new Request(file, { cache: "reload" }))]);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    await prune();
  })());
});

// A page says so once it has started, when any page that it replaced is gone.
self.addEventListener("message", (event) => {
  if (event.data === "started") event.waitUntil(prune());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith((async () => {
    const store = await caches.open(cache);
    // A file of the folder is itself, of this build or, for a page that still runs an older one,
    // of that build; any other address of the folder is this build's page.
    let hit = await store.match(request, { ignoreSearch: true });
    if (!hit && contentNamed.test(url.pathname)) hit = await caches.match(request, { ignoreSearch: true });
    if (!hit && request.mode === "navigate") hit = await store.match("./");
    if (hit && request.mode === "navigate") builds.set(event.resultingClientId, cache);
    return hit || fetch(request);
  })());
});
