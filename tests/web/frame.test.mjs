// End to end, the page's first frame: the main window that the page carries, made at build time by
// the program itself, which shows before the program has come. The host holds the program back
// (its WebAssembly, or, in a browser without WebAssembly, the program as JavaScript) while the
// first frame is looked at and pressed: it is the program's main window pixel for pixel, the
// program takes over its very elements, and what was pressed on it is done once the program runs.
// Usage: FERVOLINO_ENGINE=firefox FERVOLINO_SITE=build/web/site node --test tests/web/frame.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "../../platform/web/export/serve.mjs";
import { engineName, launch, until } from "./engines/index.mjs";
import {
  MAIN, buttonsShowing, cellAt, firstFrameShown, focused, frameBox, frameState, holdingBack, layout, limit, mainTexts,
  makeSite, menuItem, middleOf, noProblems, setUp, site, siteRecipe, tearDown, waitForBox, waitForMain,
  waitForNoBox, world,
} from "./harness.mjs";
import { difference } from "./png.mjs";

before(setUp);
after(tearDown);

const first = mainTexts.buttons[layout.walk[0][0]];
const help = menuItem("HelpItem");
const helpKeys = `Control+${help.shortcut.split("+")[1].toLowerCase()}`;

// Where the first frame is held up against the program's window: the desktop, a small screen on
// which the desktop shrinks, and a phone both ways, where the title bars grow to a finger's size.
const screens = [
  { name: "desktop", width: 1024, height: 768 },
  { name: "small screen", width: 800, height: 300 },
  { name: "phone, upright", width: 390, height: 844, touch: true },
  { name: "phone, sideways", width: 844, height: 390, touch: true },
];

// Each element of the first frame: its kind, its attributes but those of the first frame itself
// and those that the program sets as style, and its own text. Runs in the page.
function frameElements() {
  window.__frame = window.__frame || [...document.querySelectorAll("[data-frame]")];
  return window.__frame.map((element) => ({
    connected: element.isConnected,
    kind: element.localName,
    attributes: [...element.attributes].map((a) => [a.name, a.value])
      .filter(([name]) => !["data-frame", "autofocus", "style"].includes(name)).sort(),
    text: [...element.childNodes].filter((node) => node.nodeType === 3).map((node) => node.data).join(""),
  }));
}

// The main windows that Chromium's accessibility tree holds.
async function mainWindowsInTree(page) {
  const { nodes } = await page.cdp("Accessibility.getFullAXTree");
  return nodes.filter((node) => !node.ignored && node.role?.value === "dialog" && node.name?.value === MAIN).length;
}

for (const screen of screens) {
  test(`on a ${screen.name}: the first frame is the program's main window, pixel for pixel, and the program takes over its very elements`,
    limit, async (t) => {
      if (screen.touch && world.engine.cannot("touch")) return t.skip(world.engine.cannot("touch"));
      const host = await holdingBack("fervolino.wasm");
      t.after(() => host.stop());
      const page = await world.engine.open(null, screen);
      t.after(() => page.close().catch(() => {}));
      await page.goto(host.url);
      await firstFrameShown(page);
      assert.equal(await page.evaluate(() => document.body.classList.contains("first-frame")), true,
        "the program took the first frame over while it was held back");
      assert.equal(await page.evaluate(() => document.querySelectorAll("#desktop > .window").length), 1);
      assert.deepEqual(await focused(page), { window: MAIN, control: first }, "the first frame's focus");
      if (world.engine.can.accessibility) assert.equal(await mainWindowsInTree(page), 1);
      const before = await page.evaluate(frameElements);
      const shotBefore = await page.screenshot();

      host.release();
      await waitForMain(page);
      await page.evaluate(() => new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
      const shotAfter = await page.screenshot();
      // The same bytes, as a rule. Under a heavy load Chromium has drawn a button's antialiased
      // corners a level apart on a few pixels, which no seam makes: a channel may differ by 2.
      const differs = difference(shotBefore, shotAfter);
      if (differs.most > 2) {
        const kept = mkdtempSync(path.join(os.tmpdir(), "fervolino-first-frame-"));
        writeFileSync(path.join(kept, "first-frame.png"), shotBefore);
        writeFileSync(path.join(kept, "program.png"), shotAfter);
        assert.fail(`the first frame and the program's window differ on ${differs.pixels} pixels: ${kept}`);
      }
      const after = await page.evaluate(frameElements);
      assert.ok(after.every((element) => element.connected), "the program dropped an element of the first frame");
      assert.deepEqual(after.map(({ connected, ...made }) => made), before.map(({ connected, ...made }) => made),
        "the program made its window otherwise than the first frame has it");
      assert.equal(await page.evaluate(() => document.querySelectorAll("[data-frame], [autofocus]").length), 0);
      assert.equal(await page.evaluate(() => document.querySelectorAll("#desktop > .window").length), 1);
      assert.deepEqual(await focused(page), { window: MAIN, control: first }, "the program's focus");
      if (world.engine.can.accessibility) assert.equal(await mainWindowsInTree(page), 1);
      await noProblems(page);
    });
}

// The page with its first frame and the same page without it (site.py, as the build makes the
// folder, but without --first-frame): once the program has started, the same document.
test("the program over the first frame makes the very document that it makes on a page without one", limit, async (t) => {
  const work = mkdtempSync(path.join(os.tmpdir(), "fervolino-no-frame-"));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const folder = path.join(work, "site");
  makeSite(folder, { ...siteRecipe(), firstFrame: null });
  const bare = await serve(folder);
  t.after(() => bare.stop());
  const documentOf = async (url) => {
    const page = await world.engine.open(url);
    await waitForMain(page);
    const seen = await page.evaluate(() => ["desktop", "taskbar"].map((id) => document.getElementById(id).outerHTML));
    await page.close();
    return seen;
  };
  const [framed, bareOne] = [await documentOf(world.server.url), await documentOf(bare.url)];
  assert.ok(readFileSync(path.join(site, "index.html"), "utf8").includes("data-frame"), "the page has no first frame");
  assert.deepEqual(framed, bareOne);
});

// What a visitor does to the first frame before the program runs: each press must come to what the
// same presses do on a page whose program runs, as if the program had been there. A key goes to what
// has the focus once the program runs; a click on a menu title opens it as a click does; a box that
// a key put up takes the input until it is answered.
const fileMenu = mainTexts.menu[0].caption;
const clickFirst = async (page) => page.click(...(await cellAt(page, 1, 1)));
// A point of the desktop that no window covers, in its lower right corner.
const desktopPoint = (page) => page.evaluate(() => {
  const box = document.getElementById("screen").getBoundingClientRect();
  return [box.right - 4, box.bottom - 4];
});
// What will press a control (presses) shows it pressed on the first frame until the program answers
// it; nothing else does, nor anything after a key that the program answers otherwise, whose outcome
// the first frame cannot know.
const early = [
  { name: "a click on its button", presses: true, act: clickFirst },
  { name: "Space on its button, which has the focus", presses: true, act: (page) => page.press("Space") },
  { name: "a tap on its button", needs: "touch", presses: true,
    act: async (page) => page.tap(...(await cellAt(page, 1, 1))) },
  { name: "a click on its button, then Space", presses: true,
    act: async (page) => { await clickFirst(page); await page.press("Space"); } },
  { name: "Space twice", presses: true,
    act: async (page) => { await page.press("Space"); await page.press("Space"); } },
  { name: "Alt+F", presses: false, act: (page) => page.press("Alt+f") },
  { name: "F10, then Down", presses: false,
    act: async (page) => { await page.press("F10"); await page.press("ArrowDown"); } },
  { name: "a click on the desktop, then Space", presses: false,
    act: async (page) => { await page.click(...(await desktopPoint(page))); await page.press("Space"); } },
  { name: "a tap on the desktop, then Space", needs: "touch", presses: false,
    act: async (page) => { await page.tap(...(await desktopPoint(page))); await page.press("Space"); } },
  { name: "a click on the main window's maximise box", presses: true,
    act: async (page) => page.click(...(await frameBox(page, MAIN, "maximize"))) },
  { name: "a tap on the main window's maximise box", needs: "touch", presses: true,
    act: async (page) => page.tap(...(await frameBox(page, MAIN, "maximize"))) },
  { name: `a click on ${fileMenu}`, presses: true,
    act: async (page) => page.click(...(await middleOf(page, ".menutitle", fileMenu))) },
  { name: help.shortcut, box: true, presses: false, act: (page) => page.press(helpKeys) },
  { name: `a click on its button, then ${help.shortcut}`, box: true, presses: true,
    act: async (page) => { await clickFirst(page); await page.press(helpKeys); } },
  { name: `${help.shortcut}, then a click on its button`, box: true, presses: false,
    act: async (page) => { await page.press(helpKeys); await clickFirst(page); } },
  { name: `${help.shortcut}, Enter, then a click on its button`, presses: false,
    act: async (page) => { await page.press(helpKeys); await page.press("Enter"); await clickFirst(page); } },
];

// What a page shows of the presses' outcome: the buttons that show, what has the focus, the open
// menu, the selected title, and a box.
async function outcome(page) {
  const menus = await page.evaluate(() => ({
    open: [...document.querySelectorAll(".menutitle.open")].map((title) => title.textContent),
    selected: [...document.querySelectorAll(".menutitle.selected")].map((title) => title.textContent),
    item: document.activeElement?.closest(".menuitem")?.textContent ?? null,
    box: document.querySelectorAll("[role=alertdialog]").length,
  }));
  const maximized = (await frameState(page)).windows.filter((win) => win.maximized).map((win) => win.title);
  return { buttons: await buttonsShowing(page), focused: await focused(page), maximized, ...menus };
}

// A box that the presses put up, answered, then the outcome once it has come to rest.
async function settled(page, done) {
  if (done.box) {
    const box = await waitForBox(page);
    assert.equal(box.text, help.box);
    await page.press("Enter");
    await waitForNoBox(page);
  }
  await page.evaluate(() => new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 100))));
  return outcome(page);
}

// What the presses do on a page whose program runs, once for each of them.
const onLoadedPage = new Map();
async function loadedOutcome(done, t) {
  if (!onLoadedPage.has(done.name)) {
    const page = await world.engine.open(world.server.url, { touch: done.needs === "touch" });
    t.after(() => page.close().catch(() => {}));
    await waitForMain(page);
    await done.act(page);
    onLoadedPage.set(done.name, await settled(page, done));
  }
  return onLoadedPage.get(done.name);
}

// The program that the host holds back: the WebAssembly, or, where the browser has none, the
// program as JavaScript (removed before the page's scripts run in Chromium; turned off in the
// browser in Firefox; WebKit here always runs WebAssembly, and its driver can do neither). The
// one-file page holds its program itself, and no host can hold it back.
const programs = [
  { name: "its WebAssembly", file: "fervolino.wasm", engines: ["chromium", "firefox", "webkit"] },
  { name: "the program as JavaScript, in Chromium without WebAssembly", file: "fervolino-fallback.js",
    engines: ["chromium"], open: { preload: () => { delete window.WebAssembly; } } },
  { name: "the program as JavaScript, in Firefox with WebAssembly off", file: "fervolino-fallback.js",
    engines: ["firefox"], launch: { wasm: false } },
];

for (const held of programs.filter((program) => program.engines.includes(engineName))) {
  for (const done of early) {
    if (held.file !== "fervolino.wasm" && done.box) continue;
    test(`with ${held.name} held back, ${done.name} on the first frame: once the program runs, what it does on a loaded page`,
      limit, async (t) => {
        if (done.needs && world.engine.cannot(done.needs)) return t.skip(world.engine.cannot(done.needs));
        const expected = await loadedOutcome(done, t);
        const engine = held.launch ? await launch(engineName, held.launch) : world.engine;
        if (held.launch) t.after(() => engine.close());
        const host = await holdingBack(held.file);
        t.after(() => host.stop());
        const page = await engine.open(null, { ...(held.open || {}), touch: done.needs === "touch" });
        t.after(() => page.close().catch(() => {}));
        // The page's load waits for its scripts, and so for the program as JavaScript.
        await page.goto(host.url, { until: "parsed" });
        await firstFrameShown(page);
        await done.act(page);
        assert.deepEqual(await buttonsShowing(page), [[1, 1]], "the first frame moved by itself");
        if (done.presses !== undefined)
          assert.equal(await page.evaluate(() => document.querySelector(".kept") !== null), done.presses,
            done.presses ? "the first frame does not show what was pressed" : "the first frame shows a press that will not press");

        host.release();
        await waitForMain(page);
        assert.deepEqual(await settled(page, done), expected);
        assert.equal(await page.evaluate(() => document.querySelector(".kept")), null,
          "a press still shows as kept once the program has answered it");
        await noProblems(page);
      });
  }
}
