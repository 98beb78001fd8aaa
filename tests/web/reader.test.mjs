// End to end, as a screen reader reads the page on Linux: the browser of the engine that
// FERVOLINO_ENGINE names (Firefox, WebKit) on the accessibility bus of a private D-Bus session, the
// page read there as Orca reads it (bus.py), and played by the bus's own press action alone: the
// whole chase with the focus following each press, the reward and About windows and the boxes as
// dialogs, the frame's boxes and the taskbar's buttons by name and state, and the end of the
// program, and a run-time error, announced as a status; and the page's first frame, read and
// pressed before the program runs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { serve } from "../../platform/web/export/serve.mjs";
import { until } from "./engines/index.mjs";
import { startReader, startSession } from "./bus.mjs";
import {
  ABOUT, MAIN, REWARD, TITLE, aboutTexts, buttonsShowing, firstFrameShown, holdingBack, layout,
  mainTexts, menuItem, noProblems, rewardTexts, said, setUp, site, tearDown, texts, waitForMain, world,
} from "./harness.mjs";

const limit = { timeout: 120000 };
let session = null;
let reader = null;

before(async () => {
  session = await startSession();
  await setUp({ screenReader: true });
  if (world.engine.can.bus) reader = await startReader();
});
after(async () => {
  reader?.close();
  await tearDown();
  session?.stop();
});

// Reads the page until `pick` finds what it looks for in it.
function readUntil(what, pick, timeout = 15000) {
  return until(async () => pick(await reader.read()), { timeout, what });
}

function windowOf(read, name) {
  const found = read.windows.filter((w) => w.name === name);
  return found.length === 1 ? found[0] : null;
}

// What a reader says of a window: its nodes' names and texts, as they are.
function reads(win) {
  return win.nodes.flatMap((node) => [node.name, node.text]).filter(Boolean);
}

const captions = new Set(Object.values(mainTexts.buttons));
function photoButtons(win) {
  return win.nodes.filter((n) => n.role === "push button" && captions.has(n.name) && n.showing);
}

// Presses a menu item of the main window through the bus: its title, then the item.
async function choose(name) {
  const { menu, label } = menuItem(name);
  const bar = await readUntil(`the menu title ${menu}`, (read) =>
    windowOf(read, MAIN)?.nodes.find((n) => n.role === "menu item" && n.name === menu));
  await reader.act(bar.id);
  const entry = await readUntil(`the menu item ${label}`, (read) => windowOf(read, MAIN)?.nodes
    .find((n) => n.role === "menu item" && n.name.startsWith(label) && n.showing));
  await reader.act(entry.id);
}

// Reads the box that is up, checks its text (its line breaks read as blanks), and presses its OK
// through the bus. The focus comes to the OK a moment after the box shows: the reader waits for that
// state, as a screen reader hears it come.
async function answerBox(text) {
  const okOf = (box) => box?.nodes.find((n) => n.role === "push button" && n.name === said.ok);
  const box = await readUntil("a box with the focus on its OK", (read) => {
    const up = windowOf(read, TITLE);
    return okOf(up)?.focused ? up : null;
  });
  const lines = reads(box).map((line) => line.replace(/\s+/g, " ").trim());
  assert.ok(lines.includes(text.replace(/\s+/g, " ")), `the box reads ${JSON.stringify(lines)}`);
  await reader.act(okOf(box).id);
  await readUntil("the box gone", (read) => !windowOf(read, TITLE));
}

// What a live region announces, as the bus heard it.
function announced(text) {
  return until(async () => (await reader.heard()).find((said) => said.text.startsWith(text)),
    { timeout: 10000, what: `"${text}" announced` });
}

test("the whole chase, its windows and boxes, played through the accessibility bus", limit, async (t) => {
  if (world.engine.cannot("bus")) return t.skip(world.engine.cannot("bus"));
  const page = await world.engine.open(world.server.url);
  t.after(() => page.close().catch(() => {}));
  await waitForMain(page);
  // A label reads as its caption, whatever lines it is drawn in.
  const main = await readUntil(`the dialog ${MAIN}`, (read) => windowOf(read, MAIN));
  assert.ok(reads(main).includes(mainTexts.labels.Label1.caption),
    `the headline is not read: ${JSON.stringify(reads(main))}`);

  for (const [number, [name, column, row]] of layout.walk.entries()) {
    const button = await readUntil(`one photo button, with the focus, before press ${number + 1}`, (read) => {
      const buttons = photoButtons(windowOf(read, MAIN) || { nodes: [] });
      return buttons.length === 1 && buttons[0].focused ? buttons[0] : null;
    });
    assert.equal(button.name, mainTexts.buttons[name]);
    assert.deepEqual(await buttonsShowing(page), [[column, row]], `${name} is not alone in its cell`);
    await reader.act(button.id);
    if (number + 1 < layout.walk.length) {
      await until(async () => JSON.stringify(await buttonsShowing(page)) !== JSON.stringify([[column, row]]),
        { timeout: 5000, what: `the chase to move on after press ${number + 1}` });
    }
  }
  const reward = await readUntil(`the dialog ${REWARD} with the focus`, (read) =>
    windowOf(read, REWARD)?.focused && windowOf(read, REWARD));
  assert.ok(reads(reward).includes(rewardTexts.labels.Label1.caption),
    `the reward reads ${JSON.stringify(reads(reward))}`);
  assert.ok(reward.nodes.some((n) => n.role === "image" && n.name === rewardTexts.pictures.Picture1),
    "the reward's picture is not described");

  // The frame by its names (the icon, a button with a menu, is a push button in one engine and not
  // in another; the maximise box a toggle, pressed while the window is maximised): the reward
  // minimised by its box, and back from its button on the taskbar, pressed once it is the active
  // window again.
  const boxes = reward.nodes.filter((n) => /^(push|toggle) button$/.test(n.role)).map((n) => n.name);
  for (const name of [said.frame.minimize, said.frame.maximize, said.frame.close])
    assert.ok(boxes.includes(name), `the reward's frame reads ${JSON.stringify(boxes)}`);
  assert.ok(reward.nodes.some((n) => n.role === "toggle button" && n.name === said.frame.maximize
    && !n.pressed), "the reward's maximise box is not a toggle, not pressed");
  await reader.act(reward.nodes.find((n) => n.role === "push button" && n.name === said.frame.minimize).id);
  // The taskbar, the one toolbar, which its landmark names.
  const taskbar = (read) => read.windows.find((w) => w.role === "tool bar");
  const task = await readUntil("the reward's button on the taskbar, not pressed", (read) =>
    !windowOf(read, REWARD) && taskbar(read)?.nodes.find((n) => n.name === REWARD && !n.pressed));
  await reader.act(task.id);
  await readUntil(`the dialog ${REWARD} back, with the focus, and its button pressed`, (read) =>
    windowOf(read, REWARD)?.focused && taskbar(read)?.nodes.find((n) => n.name === REWARD && n.pressed));

  await choose("SobreItem");
  const about = await readUntil(`the dialog ${ABOUT} with the focus`, (read) =>
    windowOf(read, ABOUT)?.focused && windowOf(read, ABOUT));
  assert.ok(reads(about).includes(aboutTexts.labels.Label1.caption),
    `the credit is not read: ${JSON.stringify(reads(about))}`);
  assert.ok(about.nodes.some((n) => n.role === "image" && n.name === aboutTexts.pictures.Image1),
    "the About picture is not described");

  await choose("HelpItem");
  await answerBox(menuItem("HelpItem").box);
  await readUntil("the focus back on the last photo button", (read) =>
    photoButtons(windowOf(read, MAIN) || { nodes: [] }).some((n) => n.focused));

  await choose("ExitItem");
  await answerBox(menuItem("ExitItem").box);
  assert.equal((await announced(said.ended)).live, "polite");
  await noProblems(page);
});

test("a run-time error: its box read as a dialog, then the page's sentence announced", limit, async (t) => {
  if (world.engine.cannot("bus")) return t.skip(world.engine.cannot("bus"));
  const probe = await serve(process.env.FERVOLINO_PROBE || path.join(site, "..", "probe"), { reports: world.reports });
  try {
    const page = await world.engine.open(probe.url);
    t.after(() => page.close().catch(() => {}));
    const probeTexts = texts.runtime.probe;
    const button = await readUntil("the probe's button", (read) =>
      windowOf(read, probeTexts.caption)?.nodes.find((n) => n.role === "push button" && n.name === probeTexts.button));
    await reader.act(button.id);
    await answerBox(`${texts.runtime.error} ${probeTexts.error}`);
    assert.equal((await announced(said.failed)).live, "polite");
  } finally {
    await probe.stop();
  }
});

test("the first frame, while the program is held back: one main window, its button with the focus, pressed through the bus, and the press done once the program runs",
  limit, async (t) => {
    if (world.engine.cannot("bus")) return t.skip(world.engine.cannot("bus"));
    const host = await holdingBack("fervolino.wasm");
    t.after(() => host.stop());
    const page = await world.engine.open(host.url);
    t.after(() => page.close().catch(() => {}));
    await firstFrameShown(page);
    const [first, second] = layout.walk.map(([name]) => mainTexts.buttons[name]);
    const button = await readUntil("the first frame's button, with the focus", (read) => {
      const buttons = photoButtons(windowOf(read, MAIN) || { nodes: [] });
      return buttons.length === 1 && buttons[0].focused ? buttons[0] : null;
    });
    assert.equal(button.name, first);
    assert.ok(reads(windowOf(await reader.read(), MAIN)).includes(mainTexts.labels.Label1.caption),
      "the first frame's headline is not read");
    await reader.act(button.id);
    assert.equal(await page.evaluate(() => document.body.classList.contains("first-frame")), true,
      "the program took the first frame over while it was held back");

    host.release();
    await waitForMain(page);
    // One main window throughout: the same, its focus on the button that the press brought.
    await readUntil(`the dialog ${MAIN}, once, with the focus on the next button`, (read) => {
      const buttons = photoButtons(windowOf(read, MAIN) || { nodes: [] });
      return buttons.length === 1 && buttons[0].focused && buttons[0].name === second;
    });
    assert.deepEqual(await buttonsShowing(page), [layout.walk[1].slice(1)]);
    await noProblems(page);
  });
