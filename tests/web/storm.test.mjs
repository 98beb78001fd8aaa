// A storm on the web page: from a fixed seed, about 1,500 random inputs within 60 s all over the
// page, clicks (the frame's boxes and the taskbar among them), drags (title bars, resize corners,
// the page itself) and keys, in the engine that
// FERVOLINO_ENGINE names. Every 100 inputs the page must hold together: at most one window of each
// kind, one photo button, one box; "ended" exactly when no window is left; no error. An ended
// program is started again through its link. At the end, the JS heap (where the engine's driver
// reads it) and the DOM stay within a small bound of a fresh page that shows the same windows.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  ABOUT, MAIN, REWARD, clickCell, clickText, closeWindow, emptyCell, layout, noProblems, setUp,
  started, texts, tearDown, waitForMain, world } from "./harness.mjs";

before(setUp);
after(tearDown);

const SEED = 20261222;
const INPUTS = 1500;
const SECONDS = 60;
const CHECK_EVERY = 100;
const VIEWPORT = { width: 1024, height: 768 };

// A small, fast generator with a fixed seed, so that every run plays the same storm.
function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.below = (n) => Math.floor(next() * n);
  next.pick = (list) => list[next.below(list.length)];
  return next;
}

// Where things are: each window's title bar, its boxes and resize corner, and the main window's
// client area, of the windows that are not minimised; and the taskbar's buttons.
async function layoutOfPage(page) {
  const found = await page.evaluate(() => {
    const middle = (element) => {
      const box = element.getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    };
    const places = [...document.querySelectorAll("#desktop > .window:not([hidden]):not(.minimized)")].map((w) => {
      const bar = w.querySelector(".titlebar").getBoundingClientRect();
      const client = w.querySelector(".client").getBoundingClientRect();
      return { title: w.querySelector(".caption").textContent, bar: [bar.left + 60, bar.top + bar.height / 2],
        close: middle(w.querySelector(".close")), grip: middle(w.querySelector(".grip")),
        boxes: [".system", ".minimize", ".maximize"].map((box) => middle(w.querySelector(box))),
        client: [client.left, client.top, client.width, client.height] };
    });
    return { places, tasks: [...document.querySelectorAll("#taskbar button")].map(middle) };
  });
  return Object.assign(found.places, { tasks: found.tasks });
}

// What must hold at any moment.
function state(page) {
  return page.evaluate((title) => {
    const shown = [...document.querySelectorAll("#desktop > .window")];
    const titles = shown.map((w) => w.querySelector(".caption").textContent);
    const main = shown.find((w) => w.querySelector(".caption").textContent === title);
    return {
      titles,
      buttons: main ? [...main.querySelectorAll(".client button")].filter((b) => !b.hidden).length : 0,
      main: Boolean(main),
      boxes: document.querySelectorAll("[role=alertdialog]").length,
      ended: document.getElementById("ended").textContent !== "",
    };
  }, MAIN);
}

const keys = ["Enter", "Escape", "Tab", "Space", "F10", "Alt", "Alt+Space", "ArrowLeft", "ArrowRight",
  "ArrowUp", "ArrowDown", "Control+h", "Control+s", "Control+w", "x", "h", "s", "m", "t", "n"];
// The last inputs end nothing on purpose (no close box, Ctrl+W or Exit's access key), so that the
// page weighed at the end has lived through many of them.
const LAST = 500;
const quiet = keys.filter((key) => !["Control+w", "x"].includes(key));

const inside = (x, y) => [Math.min(VIEWPORT.width - 1, Math.max(0, Math.round(x))),
  Math.min(VIEWPORT.height - 1, Math.max(0, Math.round(y)))];

async function storm(page, rng) {
  const started = Date.now();
  let places = await layoutOfPage(page);
  let inputs = 0, ends = 0, checks = 0, lived = 0;
  while (inputs < INPUTS && Date.now() - started < SECONDS * 1000) {
    const roll = rng();
    const ending = inputs < INPUTS - LAST;
    const win = places.length ? rng.pick(places) : null;
    const main = places.find((p) => p.title === MAIN);
    if (roll < 0.45 && main) {
      // A photo button's cell, or anywhere in the grid.
      const [left, top, width, height] = main.client;
      const column = rng.below(4), row = rng.below(6);
      const [w, h] = layout.button;
      const x = left + layout.columns[column] + rng() * w, y = top + layout.rows[row] + rng() * h;
      if (x < left + width && y < top + height) await page.click(...inside(x, y));
    } else if (roll < 0.58) {
      await page.click(...inside(rng() * VIEWPORT.width, rng() * VIEWPORT.height));
    } else if (roll < 0.60 && win && ending) {
      await page.click(...inside(...win.close));
    } else if (roll < 0.63 && (win || places.tasks.length)) {
      // The frame's other boxes, and the taskbar.
      const targets = [...(win ? win.boxes : []), ...places.tasks];
      await page.click(...inside(...rng.pick(targets)));
    } else if (roll < 0.66 && win) {
      const [x, y] = inside(...win.bar);
      const [tx, ty] = inside(x + rng.below(201) - 100, y + rng.below(201) - 100);
      await page.drag(x, y, tx - x, ty - y);
    } else if (roll < 0.70 && win) {
      const [x, y] = inside(...win.grip);
      const [tx, ty] = inside(x + rng.below(301) - 150, y + rng.below(301) - 150);
      await page.drag(x, y, tx - x, ty - y);
    } else if (roll < 0.73) {
      const [x, y] = inside(VIEWPORT.width - 1 - rng.below(300), VIEWPORT.height - 1 - rng.below(200));
      await page.drag(x, y, -rng.below(200), -rng.below(200));
    } else {
      await page.press(rng.pick(ending ? keys : quiet));
    }
    inputs++;
    lived++;
    const moved = roll >= 0.58 && roll < 0.73;
    if (inputs % 10 === 0 || moved) places = await layoutOfPage(page).catch(() => Object.assign([], { tasks: [] }));
    if (inputs % CHECK_EVERY === 0) {
      checks++;
      const now = await state(page);
      for (const title of texts.windows.map((win) => win.caption))
        assert.ok(now.titles.filter((t) => t === title).length <= 1, `two windows ${title} after ${inputs} inputs`);
      assert.ok(now.titles.length <= texts.windows.length, `${now.titles.length} windows after ${inputs} inputs`);
      assert.equal(now.buttons, now.main ? 1 : 0, `${now.buttons} photo buttons after ${inputs} inputs`);
      assert.ok(now.boxes <= 1, `${now.boxes} boxes after ${inputs} inputs`);
      assert.equal(now.ended, now.titles.length === 0, `ended ${now.ended} with ${now.titles.length} windows after ${inputs} inputs`);
      await noProblems(page);
    }
    if (inputs % 10 === 0) {
      const now = await state(page).catch(() => null);
      if (now && now.ended) {
        ends++;
        lived = 0;
        await clickText(page, "#ended a", "Começar");
        await waitForMain(page);
        places = await layoutOfPage(page);
      }
    }
  }
  return { inputs, ends, checks, lived, seconds: (Date.now() - started) / 1000 };
}

// The page's weight: DOM nodes, and where the driver can, the JS heap after a garbage collection.
async function weight(page) {
  // The offer to pass the joke on, which a fresh page may not show yet, is weighed apart: its place
  // holds its button and at most one line of what became of it.
  const measured = { elements: await page.evaluate(() => document.getElementsByTagName("*").length
      - document.querySelectorAll(".passing, .passing *").length),
    offer: await page.evaluate(() => document.querySelectorAll(".passing *").length),
    memory: await page.evaluate(() => Module.HEAPU8.length) };
  if (!world.engine.cannot("heap")) {
    await page.cdp("HeapProfiler.collectGarbage");
    measured.heap = (await page.cdp("Runtime.getHeapUsage")).usedSize;
    measured.nodes = (await page.cdp("Memory.getDOMCounters")).nodes;
  }
  return measured;
}

// A fresh page that shows the same windows as `titles`, opened as a user would.
async function pageShowing(titles) {
  const page = await started(VIEWPORT);
  if (titles.includes(REWARD)) for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  if (titles.includes(ABOUT)) {
    await clickCell(page, ...emptyCell); // the main window to the front, for its shortcut
    await page.press("Control+s");
  }
  if (!titles.includes(MAIN)) await closeWindow(page, MAIN);
  return page;
}

test("a storm of random input leaves the page whole and no heavier than a fresh one", { timeout: 180000 }, async () => {
  const page = await started(VIEWPORT);
  const result = await storm(page, random(SEED));
  console.log(`${world.engine.name}: ${result.inputs} inputs in ${result.seconds.toFixed(1)} s, ` +
    `${result.ends} ends and starts again, ${result.checks} checks, the last start ${result.lived} inputs before the end`);
  assert.ok(result.inputs >= 1000, `only ${result.inputs} inputs in ${SECONDS} s`);
  assert.ok(result.ends > 0, "the storm never ended the program");

  // Settled: no box up, and a program running.
  for (let i = 0; i < 3 && (await state(page)).boxes > 0; i++) await page.press("Escape");
  if ((await state(page)).ended) {
    await clickText(page, "#ended a", "Começar");
    await waitForMain(page);
  }
  await noProblems(page);
  const titles = (await state(page)).titles;
  const after = await weight(page);
  const fresh = await pageShowing(titles);
  const baseline = await weight(fresh);
  console.log(`${world.engine.name}: showing ${titles.join(", ")}; after the storm ${JSON.stringify(after)}, ` +
    `a fresh page ${JSON.stringify(baseline)}`);
  assert.ok(after.elements <= baseline.elements + 2, "the page holds more elements than a fresh one");
  assert.ok(after.offer <= 2, "the offer to pass the joke on holds more than its button and one line");
  assert.ok(after.memory <= baseline.memory + 1024 * 1024, "the program's memory grew");
  if (after.heap !== undefined) {
    assert.ok(after.heap <= baseline.heap * 1.25 + 512 * 1024, "the JS heap grew");
    assert.ok(after.nodes <= baseline.nodes * 1.25 + 50, "the page keeps DOM nodes it no longer shows");
  }
  await noProblems(fresh);
  await fresh.close();
  await page.close();
});
