// End to end: the web build in Debian's Chromium, headless, served on loopback, played with real
// mouse, touch and key input; checked in the page's layout and its accessibility tree.
// Usage: FERVOLINO_SITE=build/web/site node --test tests/web/page.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, open, serve } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const layout = JSON.parse(readFileSync(path.join(here, "..", "e2e", "chase.json")));
const site = path.resolve(process.env.FERVOLINO_SITE || path.join(here, "..", "..", "build", "web", "site"));
const limit = { timeout: 60000 };

const MAIN = "Fervolino 1.0";
const REWARD = "Obrigado por perder tempo com isso.";
const ABOUT = "Sobre";

let server, browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// Windows and controls, as the page shows them ---------------------------------------------

async function started(options) {
  const page = await open(browser, server.url, options);
  await page.waitForFunction((title) =>
    [...document.querySelectorAll(".window")].some((w) => !w.hidden && w.textContent.includes(title))
      && document.fonts.status === "loaded", { timeout: 10000 }, MAIN);
  return page;
}

// The windows showing, by title, front first.
function windows(page) {
  return page.evaluate(() => [...document.querySelectorAll("#desktop > .window")]
    .filter((w) => !w.hidden)
    .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))
    .map((w) => w.querySelector(".caption").textContent));
}

async function titled(page, title) {
  return (await windows(page)).filter((shown) => shown === title).length;
}

// The main window's client area on the page, in CSS pixels of the viewport.
function clientOf(page, title = MAIN) {
  return page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const box = win.querySelector(".client").getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  }, title);
}

// The cells (column, row) in which a photo button shows.
async function buttonsShowing(page) {
  return page.evaluate((layout) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => w.querySelector(".caption").textContent === "Fervolino 1.0");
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
  }, layout);
}

async function clickCell(page, column, row) {
  const client = await clientOf(page);
  const scale = client.width / layout.client[0];
  const [width, height] = layout.button;
  await page.mouse.click(client.left + (layout.columns[column - 1] + width / 2) * scale,
    client.top + (layout.rows[row - 1] + height / 2) * scale);
}

async function closeBox(page, title) {
  const box = await page.evaluateHandle((title) =>
    [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title)
      .querySelector(".close"), title);
  const at = await box.boundingBox();
  await page.mouse.click(at.x + at.width / 2, at.y + at.height / 2);
}

function boxText(page) {
  return page.evaluate(() => {
    const box = document.querySelector("[role=alertdialog]");
    return box && { title: box.querySelector(".caption").textContent,
      text: box.querySelector(".boxtext").textContent, focused: document.activeElement.textContent };
  });
}

async function waitForBox(page) {
  await page.waitForSelector("[role=alertdialog]", { timeout: 5000 });
  return boxText(page);
}

async function waitForNoBox(page) {
  await page.waitForFunction(() => !document.querySelector("[role=alertdialog]"), { timeout: 5000 });
}

function ended(page) {
  return page.evaluate(() => !document.getElementById("ended").hidden
    && document.querySelectorAll("#desktop > .window").length === 0);
}

// The lines of a label as laid out: (left, right) of each, relative to the label's centre.
function labelLines(page, title) {
  return page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const label = win.querySelector(".label");
    const box = label.getBoundingClientRect();
    const centre = box.left + box.width / 2;
    const text = label.firstChild;
    const lines = new Map();
    // Each visible character's box, gathered by line; blanks are not drawn and count for nothing.
    for (let i = 0; i < text.length; i++) {
      if (text.data[i] === " ") continue;
      const range = document.createRange();
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      const at = range.getBoundingClientRect();
      const line = Math.round(at.top);
      const seen = lines.get(line) || { left: Infinity, right: -Infinity, bottom: 0 };
      lines.set(line, { left: Math.min(seen.left, at.left), right: Math.max(seen.right, at.right),
        bottom: Math.max(seen.bottom, at.bottom) });
    }
    return { height: box.height, top: box.top, lines: [...lines.values()].map((line) => ({
      offCentre: (line.left + line.right) / 2 - centre, bottom: line.bottom - box.top })) };
  }, title);
}

function noProblems(page) {
  assert.deepEqual(page.problems, [], "the page reported errors");
}

// The tests ------------------------------------------------------------------------------------

test("the chase, click by click, to one reward window, and a fresh one after it closed", limit, async () => {
  const page = await started();
  assert.equal(await page.title(), "Fervolino");
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client, "the client area");
  for (const [number, [name, column, row]] of layout.walk.entries()) {
    assert.deepEqual(await buttonsShowing(page), [[column, row]],
      `before click ${number + 1}, ${name} alone in (${column}, ${row})`);
    assert.equal(await titled(page, REWARD), 0, `a reward window before click ${number + 1}`);
    await clickCell(page, column, row);
  }
  assert.equal(await titled(page, REWARD), 1);
  assert.equal((await windows(page))[0], REWARD, "the reward window opens in front");
  const reward = await clientOf(page, REWARD);
  assert.deepEqual([reward.width, reward.height], [455, 460]);
  // It opens beside the main window, not over it.
  assert.ok(reward.left >= client.left + client.width, "the reward window covers the main window");
  // Its picture at its natural size, clipped by its box of 233 x 385.
  const picture = await page.evaluate(() => {
    const img = [...document.querySelectorAll(".picture img")].find((i) => !i.classList.contains("stretched"));
    const box = img.parentElement.getBoundingClientRect();
    return { natural: [img.naturalWidth, img.naturalHeight], shown: [img.offsetWidth, img.offsetHeight],
      box: [box.width, box.height] };
  });
  assert.deepEqual(picture, { natural: [231, 409], shown: [231, 409], box: [233, 385] });

  for (let i = 0; i < 3; i++) await clickCell(page, 3, 4);
  assert.equal(await titled(page, REWARD), 1, "c25 made a second reward window");
  assert.deepEqual(await buttonsShowing(page), [[3, 4]]);
  await closeBox(page, REWARD);
  assert.equal(await titled(page, REWARD), 0);
  await clickCell(page, 3, 4);
  assert.equal(await titled(page, REWARD), 1, "no fresh reward window after it was closed");
  noProblems(page);
  await page.close();
});

test("the menu by mouse and by keyboard, its boxes, their modality, About once", limit, async () => {
  const page = await started();
  const clickText = async (selector, text) => {
    const handle = await page.evaluateHandle((selector, text) =>
      [...document.querySelectorAll(selector)].find((e) => e.textContent.startsWith(text)), selector, text);
    const at = await handle.boundingBox();
    await page.mouse.click(at.x + at.width / 2, at.y + at.height / 2);
  };
  // By mouse: Ajuda, then Help.
  await clickText(".menutitle", "Ajuda");
  const shortcuts = await page.evaluate(() =>
    [...document.querySelectorAll(".menu:not([hidden]) .menuitem")].map((i) => i.textContent));
  assert.deepEqual(shortcuts, ["HelpCtrl+H", "SobreCtrl+S"], "the menu shows its shortcuts");
  await clickText(".menu:not([hidden]) .menuitem", "Help");
  assert.deepEqual(await waitForBox(page), { title: "Fervolino", text: "Clique nos botões ANTA!", focused: "OK" });
  // Clicks and keys behind the box change nothing; the handler waits.
  await clickCell(page, 1, 1);
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  assert.deepEqual(await buttonsShowing(page), [[1, 1]], "a click got past the box");
  assert.equal(await titled(page, ABOUT), 0, "a shortcut got past the box");
  assert.equal(await page.$$eval("[role=alertdialog]", (boxes) => boxes.length), 1);
  await page.keyboard.press("Enter");
  await waitForNoBox(page);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Ver Foto",
    "the focus did not come back from the box");

  // By keyboard: F10, Right, Down, then the access key of Sobre; and Ctrl+S again: one window.
  await page.keyboard.press("F10");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("s");
  assert.equal(await titled(page, ABOUT), 1);
  await clickCell(page, 1, 1); // the main window comes to the front, and the chase goes on
  assert.deepEqual(await buttonsShowing(page), [[3, 5]]);
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  assert.equal(await titled(page, ABOUT), 1, "a second About window");
  assert.equal((await windows(page))[0], ABOUT, "About did not come to the front");
  const credits = await labelLines(page, ABOUT);
  assert.equal(credits.lines.length, 3, "the credit text is not in three lines");
  for (const line of credits.lines) assert.ok(Math.abs(line.offCentre) <= 2, `a credit line ${line.offCentre} px off centre`);

  // Ctrl+H on the main window, dismissed by Esc; the box's close box too.
  await clickCell(page, 3, 5);
  await page.keyboard.down("Control");
  await page.keyboard.press("h");
  await page.keyboard.up("Control");
  await waitForBox(page);
  await page.keyboard.press("Escape");
  await waitForNoBox(page);
  assert.deepEqual(await buttonsShowing(page), [[2, 4]], "Help moved the chase");
  noProblems(page);
  await page.close();
});

test("the lifecycle: the last window closed ends the program; Exit's box, then End", limit, async () => {
  let page = await started();
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await closeBox(page, MAIN);
  assert.deepEqual(await windows(page), [ABOUT], "closing the main window closed more");
  assert.equal(await ended(page), false, "the program ended with the About window open");
  await closeBox(page, ABOUT);
  assert.equal(await ended(page), true, "closing the last window did not end the program");
  assert.match(await page.$eval("#ended", (e) => e.textContent), /^Programa encerrado\./);
  noProblems(page);
  await page.close();

  page = await started();
  // With every window open, Exit from the File menu by keyboard: one box, then no window at all.
  for (const [column, row] of layout.walk.map(([, c, r]) => [c, r])) await clickCell(page, column, row);
  // A click in c2's cell, which no button ever takes, brings the main window to the front.
  await clickCell(page, 2, 3);
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await clickCell(page, 2, 3);
  assert.deepEqual(await windows(page), [MAIN, ABOUT, REWARD]);
  await page.keyboard.press("F10");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("x");
  assert.deepEqual(await waitForBox(page),
    { title: "Fervolino", text: "Obrigado por perder tempo com isso.", focused: "OK" });
  assert.equal((await windows(page)).length, 3, "a window went before the box was answered");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 5000 });
  assert.equal(await ended(page), true);
  // The link starts the program afresh.
  await Promise.all([page.waitForNavigation(), page.click("#ended a")]);
  await page.waitForFunction(() => document.querySelectorAll("#desktop > .window:not([hidden])").length === 1);
  assert.deepEqual(await buttonsShowing(page), [[1, 1]]);
  noProblems(page);
  await page.close();
});

test("what a screen reader gets: dialogs, buttons by caption, no hidden buttons, pictures, the alert", limit, async () => {
  const page = await started();
  const tree = async () => {
    const session = await page.createCDPSession();
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    await session.detach();
    return nodes.filter((node) => !node.ignored).map((node) => ({
      role: node.role?.value, name: node.name?.value || "" }));
  };
  let nodes = await tree();
  assert.ok(nodes.some((n) => n.role === "dialog" && n.name === MAIN), "no dialog for the main window");
  const photoButtons = nodes.filter((n) => n.role === "button" && /^Ver [Ff]oto$/.test(n.name));
  assert.deepEqual(photoButtons.map((n) => n.name), ["Ver Foto"], "hidden buttons are in the tree");
  assert.ok(nodes.some((n) => n.role === "menubar"));
  assert.ok(nodes.some((n) => n.name.startsWith("Clique no botão abaixo")), "no headline");

  await clickCell(page, 1, 1);
  nodes = await tree();
  assert.deepEqual(nodes.filter((n) => n.role === "button" && /^Ver [Ff]oto$/.test(n.name)).length, 1);
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  nodes = await tree();
  assert.ok(nodes.some((n) => n.role === "dialog" && n.name === ABOUT));
  assert.ok(nodes.some((n) => n.role === "image" && n.name.startsWith("Chuva na janela")), "the About picture is not described");

  await page.keyboard.down("Control");
  await page.keyboard.press("h");
  await page.keyboard.up("Control");
  await clickCell(page, 3, 5); // to the main window, whose shortcut Ctrl+H is
  await page.keyboard.down("Control");
  await page.keyboard.press("h");
  await page.keyboard.up("Control");
  await waitForBox(page);
  nodes = await tree();
  assert.ok(nodes.some((n) => n.role === "alertdialog" && n.name === "Fervolino"), "the box is no alert dialog");
  assert.equal(await page.evaluate(() => document.activeElement.closest("[role=alertdialog]") !== null), true,
    "the box did not take the focus");
  await page.keyboard.press("Enter");
  await waitForNoBox(page);
  noProblems(page);
  await page.close();
});

test("laid out at device scale 2, and scaled down to a phone's width, played by touch", limit, async () => {
  let page = await started({ scale: 2 });
  const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 470, height: 480 } });
  assert.equal(shot.readUInt32BE(16), 940, "the screenshot is not at twice the size");
  const headline = await labelLines(page, MAIN);
  assert.equal(headline.lines.length, 2, "the headline is not in two lines");
  assert.ok(headline.lines.every((line) => line.bottom <= headline.height), "the headline is cut off");
  assert.equal(headline.height, 57);
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client);
  noProblems(page);
  await page.close();

  page = await started({ width: 360, height: 640, touch: true });
  const phone = await clientOf(page);
  const frame = await page.$eval("#desktop > .window", (w) => w.getBoundingClientRect().right);
  assert.ok(frame <= 360, `the main window reaches ${frame} px on a 360 px screen`);
  assert.ok(Math.abs(phone.width / phone.height - 444 / 406) < 0.01, "the proportions changed");
  const scale = phone.width / 444;
  const [width, height] = layout.button;
  await page.touchscreen.tap(phone.left + (24 + width / 2) * scale, phone.top + (88 + height / 2) * scale);
  assert.deepEqual(await buttonsShowing(page), [[3, 5]], "a tap did not press the button");
  noProblems(page);
  await page.close();
});

test("a window moves by its title bar, comes to the front when clicked, and resizes from its corner", limit, async () => {
  const page = await started();
  const frame = async (title) => page.evaluate((title) => {
    const win = [...document.querySelectorAll("#desktop > .window")]
      .find((w) => !w.hidden && w.querySelector(".caption").textContent === title);
    const box = win.getBoundingClientRect();
    const grip = win.querySelector(".grip").getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
      grip: [grip.left + grip.width / 2, grip.top + grip.height / 2] };
  }, title);
  const dragBy = async (x, y, dx, dy) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + dx / 2, y + dy / 2);
    await page.mouse.move(x + dx, y + dy);
    await page.mouse.up();
  };
  const before = await frame(MAIN);
  await dragBy(before.left + 200, before.top + 10, 60, 40);
  const moved = await frame(MAIN);
  assert.deepEqual([moved.left - before.left, moved.top - before.top], [60, 40], "the window did not follow its title bar");

  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  assert.equal((await windows(page))[0], ABOUT);
  await page.mouse.click(moved.left + 100, moved.top + 300); // on the main window's empty client area
  assert.equal((await windows(page))[0], MAIN, "the clicked window did not come to the front");

  // Shrunk from its corner, nothing inside moves; the button that falls outside comes back
  // when it is enlarged again.
  await clickCell(page, 1, 1); // c3 shows, at (3, 5)
  const inside = await buttonsShowing(page);
  await dragBy(...moved.grip, -250, -200);
  const small = await clientOf(page);
  assert.deepEqual([Math.round(small.width), Math.round(small.height)], [194, 206]);
  assert.equal(await page.evaluate(() => {
    const button = [...document.querySelectorAll(".client button")].find((b) => !b.hidden);
    const client = button.parentElement.getBoundingClientRect();
    return button.getBoundingClientRect().left >= client.right;
  }), true, "the button moved into the smaller window");
  await dragBy(...(await frame(MAIN)).grip, 250, 200);
  assert.deepEqual(await buttonsShowing(page), inside, "the button did not come back in its place");
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client);
  noProblems(page);
  await page.close();
});

test("a start that cannot work says so in one sentence", limit, async () => {
  // A browser without WebAssembly.
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(server.url);
  assert.equal(await page.$eval("#notice", (e) => e.textContent),
    "O Fervolino precisa de WebAssembly, que este navegador não tem.");
  assert.equal(await page.$$eval("#desktop > .window", (w) => w.length), 0);
  await page.close();

  const broken = await serve(site, ["fervolino.wasm"]);
  try {
    const page = await open(browser, broken.url);
    await page.waitForFunction(() => !document.getElementById("notice").hidden, { timeout: 10000 });
    // A file that did not load.
    const sentence = await page.$eval("#notice", (e) => e.textContent);
    assert.match(sentence, /^O Fervolino não pôde começar [^.]*\.$/);
    await page.close();
  } finally {
    await broken.stop();
  }
});
