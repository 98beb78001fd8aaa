// The page as an app, in the engine that FERVOLINO_ENGINE names: the link preview that it gives,
// whether a browser would install it, offline play through its worker once it has been visited,
// and a new build that replaces the old one, cache and all.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "../../platform/web/export/serve.mjs";
import { engineName, launch, until } from "./engines/index.mjs";
import {
  ABOUT, MAIN, REWARD, TITLE, buttonsShowing, clickCell, clickText, emptyCell, exitByMenu, layout,
  mainTexts, makeSite, menuItem, noProblems, playChase, setUp, site, siteFile, siteRecipe, started,
  tearDown, texts, titled, waitForBox, waitForMain, waitForNoBox, world } from "./harness.mjs";

const limit = { timeout: 90000 };
// The first button's caption, which the link's preview names.
const first = mainTexts.buttons[layout.walk[0][0]];

before(setUp);
after(tearDown);

// The size of a PNG, from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), "PNG");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test("the link previews itself: description, Open Graph and a 1200 x 630 picture of the main window", limit, async () => {
  const page = await started();
  const tags = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll("meta[name], meta[property]")]
    .map((meta) => [meta.getAttribute("name") || meta.getAttribute("property"), meta.content])));
  // It names the button to click, in a sentence that a preview shows whole.
  assert.ok(tags.description.includes(first), tags.description);
  assert.ok(tags.description.length >= 60 && tags.description.length <= 160, tags.description);
  assert.equal(tags["og:title"], TITLE);
  assert.ok(tags["og:description"].length > 20);
  assert.equal(tags["og:type"], "website");
  assert.equal(tags["og:locale"], texts.language.replace("-", "_"));
  assert.equal(tags["og:image:width"], "1200");
  assert.equal(tags["og:image:height"], "630");
  assert.ok(tags["og:image:alt"].includes(first));
  assert.equal(tags["twitter:card"], "summary_large_image");
  // Without a site address, relative to the page, and there.
  assert.equal(tags["og:url"], "./");
  const image = await fetch(new URL(tags["og:image"], world.server.url));
  assert.equal(image.headers.get("content-type"), "image/png");
  assert.deepEqual(pngSize(Buffer.from(await image.arrayBuffer())), [1200, 630]);
  assert.equal(tags["theme-color"], "#2b5797");
  await noProblems(page);
  await page.close();
});

test("installable: a manifest with the program's name, colours and icons, and no installability error", limit, async (t) => {
  const manifest = await (await fetch(new URL("manifest.webmanifest", world.server.url))).json();
  assert.equal(manifest.name, TITLE);
  assert.ok(manifest.short_name && manifest.short_name.length <= 12);
  assert.equal(manifest.lang, texts.language);
  assert.ok(manifest.description.length > 20);
  assert.deepEqual([manifest.start_url, manifest.scope, manifest.display], ["./", "./", "standalone"]);
  const css = readFileSync(path.join(site, siteFile("fervolino.css")), "utf8");
  assert.match(css, new RegExp(`\\bbackground: ?${manifest.background_color}\\b`), "the background is not the page's");
  assert.equal(manifest.theme_color, "#2b5797");
  const icons = Object.fromEntries(manifest.icons.map((icon) => [`${icon.sizes} ${icon.purpose}`, icon.src]));
  assert.deepEqual(Object.keys(icons).sort(), ["192x192 any", "512x512 any", "512x512 maskable"]);
  for (const [key, src] of Object.entries(icons)) {
    const size = Number(key.split("x")[0]);
    assert.deepEqual(pngSize(readFileSync(path.join(site, src))), [size, size], src);
  }
  assert.deepEqual(pngSize(readFileSync(path.join(site, siteFile("apple-touch-icon.png")))), [180, 180]);

  if (world.engine.cannot("installability")) return t.skip(world.engine.cannot("installability"));
  // A browser offers to install no page of a private window.
  const page = await started({ ownProfile: false });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await page.cdp("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], "Chromium would not install the page");
  await noProblems(page);
  await page.close();
});

// Once the worker of the build whose cache this is (the folder's own, unless named) has taken
// over the page, with that build's files cached.
function waitForWorker(page, cache = cacheOf(site)) {
  return page.waitFor(async (cache) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(navigator.serviceWorker.controller && registration?.active?.state === "activated"
      && !registration.installing && !registration.waiting && (await caches.keys()).includes(cache));
  }, { timeout: 20000 }, cache);
}

async function workersWork() {
  const page = await world.engine.open("about:blank");
  try {
    await page.goto(world.server.url);
    return await page.evaluate(() => "serviceWorker" in navigator && window.isSecureContext);
  } finally {
    await page.close();
  }
}

// Offline play, in a browser that runs WebAssembly, and in one that runs none (Firefox with
// javascript.options.wasm off): the worker keeps the program that the browser runs, and not the
// other one.
const offlines = [
  { name: "", launch: null, kept: "fervolino.wasm", left: "fervolino-fallback.js" },
  { name: ", in a browser without WebAssembly", launch: { wasm: false }, engines: ["firefox"],
    kept: "fervolino-fallback.js", left: "fervolino.wasm" },
].filter((offline) => !offline.engines || offline.engines.includes(engineName));

for (const offline of offlines) {
  test(`offline${offline.name}: once visited, the page plays with the network gone, and starts again`, limit, async (t) => {
    if (!(await workersWork())) return t.skip(`${world.engine.name}: no service worker in this browser`);
    const engine = offline.launch ? await launch(world.engine.name, offline.launch) : world.engine;
    if (offline.launch) t.after(() => engine.close());
    // A server of its own, which is then stopped: no network at all for the page's origin.
    const server = await serve(site, { reports: world.reports });
    const page = await engine.open(server.url);
    await waitForMain(page);
    await waitForWorker(page);
    const kept = await page.evaluate(async (cache) =>
      (await (await caches.open(cache)).keys()).map((request) => new URL(request.url).pathname.slice(1)), cacheOf(site));
    assert.ok(kept.includes(siteFile(offline.kept)), `the worker did not keep ${offline.kept}`);
    assert.ok(!kept.includes(siteFile(offline.left)), `the worker kept ${offline.left}, which this browser never runs`);
    await server.stop();
    await page.reload();
    await waitForMain(page);
    await playChase(page);
    assert.equal(await titled(page, REWARD), 1);
    await clickText(page, "#desktop .window .caption", MAIN); // the main window to the front
    await page.press("Control+h");
    assert.equal((await waitForBox(page)).text, menuItem("HelpItem").box);
    await page.press("Enter");
    await waitForNoBox(page);
    await exitByMenu(page);
    // "Começar de novo", offline.
    await clickText(page, "#ended a", "Começar");
    await waitForMain(page);
    assert.deepEqual(await buttonsShowing(page), [[1, 1]]);
    await noProblems(page);
    // Another file of the folder, opened for itself, is that file, not the page.
    await page.goto(new URL("LICENSE-fonts.txt", server.url).href);
    assert.match(await page.evaluate(() => document.body.textContent), /^The fonts inside this page/);
    await page.close();
  });
}

// A second build, made as the build makes the folder (site.py), from the same files but for a page
// and a start script of its own and pictures that differ: every file that differs has a new name,
// and the host that is given it no longer has the old ones.
function secondBuild() {
  const made = siteRecipe();
  const recipe = made.files;
  const work = mkdtempSync(path.join(os.tmpdir(), "fervolino-build-2-"));
  const change = (name, how) => {
    const file = path.join(work, name);
    writeFileSync(file, how(readFileSync(recipe[name])));
    recipe[name] = file;
  };
  change("index.html", (page) => page.toString().replace(`<title>${TITLE}</title>`, `<title>${TITLE} 2</title>`));
  change("start.js", (script) => script + 'document.documentElement.setAttribute("data-build", "2");\n');
  // A byte after a picture's end, which decoders pass over.
  for (const picture of Object.keys(recipe).filter((name) => /\.(jpg|gif)$/.test(name)))
    change(picture, (bytes) => Buffer.concat([bytes, Buffer.from([0])]));
  const folder = path.join(work, "site");
  makeSite(folder, made);
  return { folder, remove: () => rmSync(work, { recursive: true, force: true }) };
}

function cacheOf(folder) {
  return `fervolino-${/const cache = "fervolino-([0-9a-f]+)"/.exec(readFileSync(path.join(folder, "sw.js"), "utf8"))[1]}`;
}

// Waits until the caches of the page's origin are as `wanted` (which runs here) says.
async function waitForCaches(page, wanted) {
  await until(async () => wanted(await page.evaluate(() => caches.keys())),
    { timeout: 20000, what: "the page's caches" });
}


test("a new build replaces the old one: new files once reloaded, the old cache gone", limit, async (t) => {
  if (!(await workersWork())) return t.skip(`${world.engine.name}: no service worker in this browser`);
  const second = secondBuild();
  try {
    const [oldCache, newCache] = [cacheOf(site), cacheOf(second.folder)];
    assert.notEqual(oldCache, newCache, "two builds under one cache");
    assert.notEqual(siteFile("start.js"), siteFile("start.js", second.folder), "a changed file kept its name");
    const server = await serve(site, { reports: world.reports });
    try {
      const page = await started({}, server.url);
      await waitForWorker(page);
      assert.deepEqual(await page.evaluate(() => caches.keys()), [oldCache]);
      // The host is given the new build; the visitor comes back, and reloads once its worker has
      // taken over. The old build's cache goes once no page runs that build any more.
      server.folder = second.folder;
      await page.reload();
      await waitForMain(page);
      await waitForWorker(page, newCache);
      await page.reload();
      await waitForMain(page);
      assert.deepEqual(await page.evaluate(() => [document.title, document.documentElement.getAttribute("data-build")]),
        [`${TITLE} 2`, "2"], "the page runs the old build's files");
      await waitForCaches(page, (names) => names.length === 1 && names[0] === newCache);
      await noProblems(page);
      await page.close();
    } finally {
      await server.stop();
    }
  } finally {
    second.remove();
  }
});

test("a tab still on the old build shows its pictures after a new build took over", limit, async (t) => {
  if (!(await workersWork())) return t.skip(`${world.engine.name}: no service worker in this browser`);
  const second = secondBuild();
  const server = await serve(site, { reports: world.reports });
  try {
    const old = await started({}, server.url);
    await waitForWorker(old);
    // The host is given the new build, and another tab of the same browser loads it: the new
    // worker takes over both tabs.
    server.folder = second.folder;
    const other = await old.openBeside(server.url);
    await waitForMain(other);
    await waitForWorker(other, cacheOf(second.folder));
    await other.close();
    // The old tab opens its windows with pictures whose names are neither in the new build's
    // cache nor on the host.
    await playChase(old);
    await clickCell(old, ...emptyCell); // the main window to the front, for its shortcut
    await old.press("Control+s");
    await old.waitFor(() => [...document.querySelectorAll(".picture img")]
      .map((image) => image.complete && image.naturalWidth).join() === "231,226", { timeout: 5000 });
    assert.equal(await titled(old, ABOUT), 1);
    await noProblems(old);
    await old.close();
  } finally {
    await server.stop();
    second.remove();
  }
});

test("where no worker can run, the page plays as it does, only not offline", limit, async (t) => {
  if (world.engine.cannot("preload")) return t.skip(world.engine.cannot("preload"));
  const page = await started({ preload: () => { delete Navigator.prototype.serviceWorker; } });
  assert.equal(await page.evaluate(() => "serviceWorker" in navigator), false);
  await clickText(page, ".control.button", first);
  assert.deepEqual(await buttonsShowing(page), [layout.walk[1].slice(1)]);
  await page.press("Control+h");
  await waitForBox(page);
  await page.press("Enter");
  await waitForNoBox(page);
  await noProblems(page);
  await page.close();
});
