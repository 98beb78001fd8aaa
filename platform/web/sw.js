// Keeps the page for offline play. Every file of the build is cached when the worker installs,
// under a cache named after the build's contents, and answered from there; a new build brings a
// new worker, which takes over at once and deletes the caches of older builds, so that no visitor
// stays on an old build. The build writes the list of files and their hash below.
const files = [/*FILES*/];
const cache = "fervolino-/*BUILD*/";

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const store = await caches.open(cache);
    // Past the browser's own cache, which may still hold files of the build before.
    await store.addAll(files.map((file) => new Request(file, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== cache && name.startsWith("fervolino-")) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const store = await caches.open(cache);
    // A file of the folder is itself; any other address of the folder is its page.
    const hit = (await store.match(request, { ignoreSearch: true }))
      || (request.mode === "navigate" ? await store.match("./") : undefined);
    return hit || fetch(request);
  })());
});
