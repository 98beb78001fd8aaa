// What the web tests share: the built site served on loopback with its security headers by a
// server of their own, the engine that FERVOLINO_ENGINE names, and the program's page as a user
// sees it (windows by title, photo buttons by cell, boxes), whatever the engine.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../platform/web/export/serve.mjs";
import { engineName, launch } from "./engines/index.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const fixtures = path.join(here, "..", "fixtures");
// The main window as the user sees it at 96 dpi, and the chase; and what the program shows, which
// every build's tests are held to.
export const layout = JSON.parse(readFileSync(path.join(fixtures, "chase.json")));
export const texts = JSON.parse(readFileSync(path.join(fixtures, "texts.json")));
// The cell of the button that the chase never shows: a click there lands on the main window itself.
export const emptyCell = layout.pressed.slice(1);
export const site = path.resolve(process.env.FERVOLINO_SITE || path.join(here, "..", "..", "build", "web", "site"));
export const limit = { timeout: 60000 };

// The name in a folder of a file that is named after its content: "reward.jpg" is
// "reward.0123456789ab.jpg".
export function siteFile(name, folder = site) {
  const { name: stem, ext } = path.parse(name);
  const pattern = new RegExp(`^${stem}\\.[0-9a-f]{12}\\${ext}$`);
  const found = readdirSync(folder).filter((file) => pattern.test(file));
  assert.equal(found.length, 1, `the folder has not one ${name}, but ${found}`);
  return found[0];
}

// What the build made a folder from, which site.py keeps beside it: {faces, firstFrame, files:
// {"name": "path"}}.
export function siteRecipe(folder = site) {
  return JSON.parse(readFileSync(`${folder}.json`, "utf8"));
}

// A folder made as the build makes one (site.py), from a recipe such as siteRecipe() gives.
export function makeSite(folder, recipe) {
  execFileSync("/usr/bin/python3", [path.join(here, "..", "..", "platform", "web", "export", "site.py"), folder,
    "--faces", recipe.faces, ...(recipe.firstFrame ? ["--first-frame", recipe.firstFrame] : []),
    ...Object.entries(recipe.files).map(([name, file]) => `${name}=${file}`)]);
}

// The texts of the window that the program shows at start, or that a control or menu item shows.
export function shownBy(what) {
  return texts.windows.find((win) => win.shownBy === what);
}

// A caption as it shows, without the mark of its access key.
export function plain(caption) {
  return caption.replace("&", "");
}

// A menu item of the main window by its name, with the caption of its menu (`menu`) and its own as
// it shows (`label`).
export function menuItem(name) {
  for (const menu of mainTexts.menu)
    for (const item of menu.items)
      if (item.name === name) return { ...item, menu: menu.caption, label: plain(item.caption) };
  throw new Error(`no menu item ${name}`);
}

export const TITLE = texts.title;
export const mainTexts = shownBy("start");
export const rewardTexts = shownBy(layout.walk[layout.walk.length - 1][0]);
export const aboutTexts = shownBy("SobreItem");
export const MAIN = mainTexts.caption;
export const REWARD = rewardTexts.caption;
export const ABOUT = aboutTexts.caption;
// The page's own texts.
export const said = texts.page;

// The server, the engine and the policy's violation reports of one test file.
export const world = { server: null, engine: null, reports: [] };

// Options: those of the engine's launch (engines/index.mjs).
export async function setUp(options = {}) {
  world.server = await serve(site, { reports: world.reports });
  world.engine = await launch(engineName, options);
}

export async function tearDown() {
  await world.engine?.close();
  await world.server?.stop();
}

// The folder served by a host that holds one of its files back, by the name that the page knows
// it by, until `release()`: the page's first frame shows, and the program waits for the file.
export async function holdingBack(name, folder = site) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const server = await serve(folder, { held: { [siteFile(name, folder)]: held }, reports: world.reports });
  return { url: server.url, release, stop: () => { release(); return server.stop(); } };
}

// The first frame of a page whose program is held back, once it has painted in its own faces.
export async function firstFrameShown(page) {
  await page.waitFor(() => document.fonts.status === "loaded"
    && document.querySelector("#desktop > .window[data-frame]") !== null, { timeout: 15000 });
  await page.evaluate(() => new Promise((painted) =>
    requestAnimationFrame(() => requestAnimationFrame(painted))));
}

// A fresh page of the program, once its main window shows in its own fonts and the program has
// taken over the page's first frame of it.
export async function started(options = {}, url = world.server.url) {
  const page = await world.engine.open(url, options);
  await waitForMain(page);
  return page;
}

export function waitForMain(page) {
  return page.waitFor((title) => [...document.querySelectorAll("#desktop > .window")]
    .some((w) => !w.hidden && w.querySelector(".caption").textContent === title)
      && document.fonts.status === "loaded" && !document.body.classList.contains("first-frame"),
    { timeout: 15000 }, MAIN);
}

// Nothing went wrong in the page: no console or page error, no request elsewhere, and nothing that
// the security policy refused, as the page heard it or as the browser reported it to the server.
export async function noProblems(page) {
  assert.deepEqual(await page.problems(), [], "the page reported problems");
  assert.deepEqual(world.reports, [], "the browser reported security policy violations");
}

// The windows showing, by title, front first.
export function windows(page) {
  return page.evaluate(() => [...document.querySelectorAll("#desktop > .window")]
    .filter((w) => !w.hidden)
    .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))
    .map((w) => w.querySelector(".caption").textContent));
}

export async function titled(page, title) {
  return (await windows(page)).filter((shown) => shown === title).length;
}

// The frame as it stands: each window that shows or is minimised, front first, with its state and
// frame on the page; the taskbar's buttons; and the room that the desktop takes on the page.
export function frameState(page) {
  return page.evaluate(() => {
    const rect = (e) => {
      const box = e.getBoundingClientRect();
      return { left: Math.round(box.left), top: Math.round(box.top), right: Math.round(box.right),
        bottom: Math.round(box.bottom) };
    };
    return {
      windows: [...document.querySelectorAll("#desktop > .window:not([hidden])")]
        .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))
        .map((w) => ({ title: w.querySelector(".caption").textContent, active: w.classList.contains("active"),
          minimized: w.classList.contains("minimized"), maximized: w.classList.contains("maximized"),
          maximize: { name: w.querySelector(".maximize").getAttribute("aria-label"),
            pressed: w.querySelector(".maximize").getAttribute("aria-pressed"),
            tip: w.querySelector(".maximize").title },
          frame: rect(w) })),
      tasks: [...document.querySelectorAll("#taskbar .task")].map((task) =>
        `${task.textContent}${task.getAttribute("aria-pressed") === "true" ? " (pressed)" : ""}`),
      room: rect(document.getElementById("screen")),
      taskbar: rect(document.getElementById("taskbar")),
    };
  });
}

// A window's client area on the page, in CSS pixels of the viewport.
export function clientOf(page, title = MAIN) {
  return page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const box = win.querySelector(".client").getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  }, title);
}

// A window's frame, and the middle of its resize corner.
export function frameOf(page, title) {
  return page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const box = win.getBoundingClientRect();
    const grip = win.querySelector(".grip").getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
      grip: [grip.left + grip.width / 2, grip.top + grip.height / 2] };
  }, title);
}

// What shows but is not wholly in view: windows with their title bars and the boxes on them, menus,
// buttons, message boxes and the taskbar's buttons; and whether the page or its desktop scrolled.
export function outOfView(page) {
  return page.evaluate(() => {
    const out = [];
    const shown = (e) => e.offsetParent !== null || getComputedStyle(e).position === "fixed";
    for (const e of document.querySelectorAll(".window, .menu, .button, .framebox, #taskbar button")) {
      if (!shown(e)) continue;
      const box = e.getBoundingClientRect();
      if (box.left < 0 || box.top < 0 || box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5)
        out.push(`${e.className} "${(e.textContent || e.getAttribute("aria-label") || "").slice(0, 30)}" at `
          + `${Math.round(box.left)},${Math.round(box.top)}-${Math.round(box.right)},${Math.round(box.bottom)}`);
    }
    for (const e of [document.scrollingElement, document.getElementById("screen"), document.getElementById("desktop")])
      if (e.scrollTop || e.scrollLeft) out.push(`${e.id || e.tagName} scrolled to ${e.scrollLeft},${e.scrollTop}`);
    return out;
  });
}

// The cells (column, row) in which a photo button shows.
export function buttonsShowing(page) {
  return page.evaluate((layout, title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => w.querySelector(".caption").textContent === title);
    if (!win) return [];
    const client = win.querySelector(".client").getBoundingClientRect();
    const scale = client.width / win.querySelector(".client").offsetWidth;
    return [...win.querySelectorAll(".client button")]
      .filter((button) => button.getClientRects().length > 0)
      .map((button) => {
        const box = button.getBoundingClientRect();
        const column = layout.columns.indexOf(Math.round((box.left - client.left) / scale)) + 1;
        const row = layout.rows.indexOf(Math.round((box.top - client.top) / scale)) + 1;
        return [column, row];
      });
  }, layout, MAIN);
}

// The middle of a cell of the main window's grid, on the viewport.
export async function cellAt(page, column, row) {
  const client = await clientOf(page);
  const scale = client.width / layout.client[0];
  const [width, height] = layout.button;
  return [client.left + (layout.columns[column - 1] + width / 2) * scale,
    client.top + (layout.rows[row - 1] + height / 2) * scale];
}

export async function clickCell(page, column, row) {
  await page.click(...(await cellAt(page, column, row)));
}

// The middle of the first element that matches the selector and whose text starts with `text`.
export function middleOf(page, selector, text = "") {
  return page.evaluate((selector, text) => {
    const found = [...document.querySelectorAll(selector)].find((e) => e.textContent.startsWith(text));
    if (!found) return null;
    const box = found.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, selector, text);
}

export async function clickText(page, selector, text) {
  const at = await middleOf(page, selector, text);
  assert.ok(at, `nothing ${selector} reads ${text}`);
  await page.click(...at);
}

// The middle of a box of a window's title bar: "system" (the icon), "minimize", "maximize" or
// "close".
export function frameBox(page, title, which) {
  return page.evaluate((title, which) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const box = win.querySelector(`.titlebar .${which}`).getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, title, which);
}

// Clicks the close box of a window.
export async function closeWindow(page, title) {
  await page.click(...(await frameBox(page, title, "close")));
}

export function boxText(page) {
  return page.evaluate(() => {
    const box = document.querySelector("[role=alertdialog]");
    return box && { title: box.querySelector(".caption").textContent,
      text: box.querySelector(".boxtext").textContent, focused: document.activeElement.textContent };
  });
}

export async function waitForBox(page) {
  await page.waitFor(() => document.querySelector("[role=alertdialog]") !== null, { timeout: 5000 });
  return boxText(page);
}

export async function waitForNoBox(page) {
  await page.waitFor(() => !document.querySelector("[role=alertdialog]"), { timeout: 5000 });
}

export function ended(page) {
  return page.evaluate(() => document.getElementById("ended").textContent !== ""
    && document.querySelectorAll("#desktop > .window").length === 0);
}

// The lines of a label as laid out: each line's offset from the label's centre, and its bottom.
export function labelLines(page, title) {
  return page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const label = win.querySelector(".label");
    const box = label.getBoundingClientRect();
    const centre = box.left + box.width / 2;
    const text = label.querySelector(".lines").firstChild;
    const lines = new Map();
    // Each visible character's box, gathered by line; blanks are not drawn and count for nothing.
    for (let i = 0; i < text.length; i++) {
      if (/\s/.test(text.data[i])) continue;
      const range = document.createRange();
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      // The character's own box: the last of its range's boxes, since a range that starts a
      // line may also hold a box at the end of the line before.
      const boxes = [...range.getClientRects()];
      const at = boxes[boxes.length - 1];
      const line = Math.round(at.top);
      const seen = lines.get(line) || { left: Infinity, right: -Infinity, bottom: 0 };
      lines.set(line, { left: Math.min(seen.left, at.left), right: Math.max(seen.right, at.right),
        bottom: Math.max(seen.bottom, at.bottom) });
    }
    return { text: text.data, height: box.height, top: box.top, lines: [...lines.values()].map((line) => ({
      offCentre: (line.left + line.right) / 2 - centre, bottom: line.bottom - box.top })) };
  }, title);
}

// What has the keyboard focus: the window it is in, by title, and the control, by its caption, or
// the window itself ("").
export function focused(page) {
  return page.evaluate(() => {
    const active = document.activeElement;
    const win = active && active.closest("#desktop > .window");
    return win && { window: win.querySelector(".caption").textContent,
      control: active === win ? "" : active.textContent };
  });
}

// Plays the whole chase with real clicks, or with Space alone, checking before each press that one
// button shows, in its cell, and has the focus; then that the reward window has taken the focus.
export async function playChase(page, { bySpace = false } = {}) {
  for (const [number, [name, column, row]] of layout.walk.entries()) {
    assert.deepEqual(await buttonsShowing(page), [[column, row]],
      `before press ${number + 1}, ${name} alone in (${column}, ${row})`);
    assert.deepEqual(await focused(page), { window: MAIN, control: mainTexts.buttons[name] },
      `before press ${number + 1}, the focus is not on ${name}`);
    assert.equal(await titled(page, REWARD), 0, `a reward window before press ${number + 1}`);
    if (bySpace) await page.press("Space");
    else await clickCell(page, column, row);
  }
  await page.waitFor((title) => [...document.querySelectorAll(".caption")].some((c) => c.textContent === title),
    { timeout: 5000 }, REWARD);
  assert.deepEqual(await focused(page), { window: REWARD, control: "" }, "the reward window did not take the focus");
}

// Exit from the File menu by keyboard, its box answered: the page says that the program ended.
export async function exitByMenu(page) {
  const exit = menuItem("ExitItem");
  await page.press("F10");
  await page.press("ArrowDown");
  await page.press(exit.caption[exit.caption.indexOf("&") + 1]);
  assert.deepEqual(await waitForBox(page), { title: TITLE, text: exit.box, focused: said.ok });
  await page.press("Enter");
  await page.waitFor(() => document.getElementById("ended").textContent !== "", { timeout: 5000 });
  assert.equal(await ended(page), true);
}
