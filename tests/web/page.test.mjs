// End to end: the web build in the browser engine that FERVOLINO_ENGINE names (Chromium, Firefox
// or WebKit), served on loopback with its strict security policy, played with real mouse, touch
// and key input, and checked in the page's layout (and, in Chromium, its accessibility tree).
// Usage: FERVOLINO_ENGINE=firefox FERVOLINO_SITE=build/web/site node --test tests/web/page.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  ABOUT, MAIN, REWARD, TITLE, aboutTexts, buttonsShowing, cellAt, clickCell, clickText, clientOf,
  closeWindow, emptyCell, ended, exitByMenu, focused, frameBox, frameOf, frameState, holdingBack, labelLines, layout, limit,
  mainTexts, menuItem, middleOf, noProblems, outOfView, plain, playChase, said, setUp, site,
  siteFile, started, tearDown, texts, titled, waitForBox, waitForMain, waitForNoBox, windows, world } from "./harness.mjs";
import { engineName, launch } from "./engines/index.mjs";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { serve } from "../../platform/web/export/serve.mjs";
import { until } from "./engines/index.mjs";
import { decode, difference } from "./png.mjs";

before(setUp);
after(tearDown);

// The photo buttons' captions: the first's, and the last's.
const first = mainTexts.buttons[layout.walk[0][0]];
const last = mainTexts.buttons[layout.walk[layout.walk.length - 1][0]];
// The second button that shows, and its caption.
const second = mainTexts.buttons[layout.walk[1][0]];
// The program that the tests make fail, and what it says.
const probeTexts = texts.runtime.probe;

test("the chase, click by click, to one reward window, and a fresh one after it closed", limit, async () => {
  const page = await started();
  assert.equal(await page.evaluate(() => document.title), TITLE);
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client, "the client area");
  const headline = await labelLines(page, MAIN);
  assert.equal(headline.lines.length, 2, "the headline is not in two lines");
  assert.deepEqual(headline.text.split("\n"), mainTexts.labels.Label1.lines, "the headline's lines");
  assert.ok(headline.lines.every((line) => line.bottom <= headline.height), "the headline is cut off");
  assert.equal(headline.height, 57);

  await playChase(page);
  assert.equal(await titled(page, REWARD), 1);
  assert.equal((await windows(page))[0], REWARD, "the reward window opens in front");
  const reward = await clientOf(page, REWARD);
  assert.deepEqual([reward.width, reward.height], [455, 460]);
  // It opens beside the main window, not over it.
  assert.ok(reward.left >= client.left + client.width, "the reward window covers the main window");
  // Its picture at its natural size, clipped by its box of 233 x 385.
  await page.waitFor(() => [...document.querySelectorAll(".picture img")].every((i) => i.complete && i.naturalWidth > 0),
    { timeout: 5000 });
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
  await closeWindow(page, REWARD);
  assert.equal(await titled(page, REWARD), 0);
  await clickCell(page, 3, 4);
  assert.equal(await titled(page, REWARD), 1, "no fresh reward window after it was closed");
  await noProblems(page);
  await page.close();
});

test("Space alone plays the whole chase: the focus follows every press, and comes back after a box", limit, async () => {
  const page = await started();
  await page.press("Control+h");
  await waitForBox(page);
  await page.press("Enter");
  await waitForNoBox(page);
  await playChase(page, { bySpace: true });
  assert.equal(await titled(page, REWARD), 1);
  // About takes the focus too; closed, it gives the focus back to the main window's button.
  await clickText(page, "#desktop .window .caption", MAIN);
  assert.deepEqual(await focused(page), { window: MAIN, control: last });
  await page.press("Control+s");
  assert.deepEqual(await focused(page), { window: ABOUT, control: "" }, "the About window did not take the focus");
  await closeWindow(page, ABOUT);
  assert.deepEqual((await windows(page))[0], MAIN);
  assert.deepEqual(await focused(page), { window: MAIN, control: last });
  await noProblems(page);
  await page.close();
});

// Every command does what the fixture says, by its menu and by its shortcut: the box that it puts
// up, with its sentence, or the window that it shows, as the fixture has it; every button of that
// window what the fixture says of it (an OK closes its window); a command that ends the program,
// its box, then the end. So a new command or window is held by its fixture entry alone.
const commands = mainTexts.menu.flatMap((menu) => menu.items.map((item) => menuItem(item.name)));
const ways = [
  { name: "by its menu", choose: async (page, item) => {
    await clickText(page, ".menutitle", item.menu);
    await clickText(page, ".menu:not([hidden]) .menuitem", item.label);
  } },
  { name: "by its shortcut", choose: (page, item) => page.press(item.shortcut.replace("Ctrl", "Control")
    .replace(/\+(.)$/, (_, letter) => `+${letter.toLowerCase()}`)) },
];
for (const item of commands) {
  for (const way of ways.filter((w) => item.shortcut || w.name === "by its menu")) {
    test(`${item.name} ${way.name}: what the fixture says it does`, limit, async () => {
      const page = await started();
      await way.choose(page, item);
      if (item.box) {
        assert.deepEqual(await waitForBox(page), { title: TITLE, text: item.box, focused: said.ok });
        await page.press("Enter");
        if (item.ends) await page.waitFor(() => document.getElementById("ended").textContent !== "",
          { timeout: 5000, what: `the end of the program after ${item.name}'s box` });
        else await waitForNoBox(page);
        assert.equal(await ended(page), Boolean(item.ends), `${item.name} ended the program: ${await ended(page)}`);
      }
      if (item.shows) {
        const shown = texts.windows.find((w) => w.name === item.shows);
        await page.waitFor((title) => [...document.querySelectorAll("#desktop > .window:not([hidden]) .caption")]
          .some((c) => c.textContent === title),
        { timeout: 5000, what: `the window '${shown.caption}' after ${item.name} ${way.name}` }, shown.caption);
        assert.equal(await titled(page, shown.caption), 1);
        // With its text, as a screen reader reads it.
        const read = await page.evaluate((title) => [...[...document.querySelectorAll("#desktop > .window")]
          .find((w) => w.querySelector(".caption").textContent === title)
          .querySelectorAll(".said")].map((text) => text.textContent).sort(), shown.caption);
        assert.deepEqual(read, Object.values(shown.labels).map((label) => label.caption).sort());
        for (const [button, does] of Object.entries(shown.does || {})) {
          await clickText(page, ".window:not([hidden]) .control.button", shown.buttons[button]);
          if (does === "closes") await page.waitFor((title) => ![...document.querySelectorAll("#desktop > .window .caption")]
            .some((c) => c.textContent === title), { timeout: 5000, what: `${button} to close '${shown.caption}'` },
          shown.caption);
        }
      }
      await noProblems(page);
      await page.close();
    });
  }
}

test("the menu by mouse and by keyboard, its boxes, their modality, About once", limit, async () => {
  const page = await started();
  // By mouse: the menu of Help, then Help.
  const help = menuItem("HelpItem");
  await clickText(page, ".menutitle", help.menu);
  const shortcuts = await page.evaluate(() =>
    [...document.querySelectorAll(".menu:not([hidden]) .menuitem")].map((i) => i.textContent));
  assert.deepEqual(shortcuts, mainTexts.menu.find((menu) => menu.caption === help.menu).items
    .map((item) => plain(item.caption) + item.shortcut), "the menu shows its shortcuts");
  await clickText(page, ".menu:not([hidden]) .menuitem", help.label);
  assert.deepEqual(await waitForBox(page), { title: TITLE, text: help.box, focused: said.ok });
  // Clicks and keys behind the box change nothing; the handler waits.
  await clickCell(page, 1, 1);
  await page.press("Control+s");
  assert.deepEqual(await buttonsShowing(page), [[1, 1]], "a click got past the box");
  assert.equal(await titled(page, ABOUT), 0, "a shortcut got past the box");
  assert.equal(await page.evaluate(() => document.querySelectorAll("[role=alertdialog]").length), 1);
  await page.press("Enter");
  await waitForNoBox(page);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), mainTexts.buttons.c1,
    "the focus did not come back from the box");

  // By keyboard: F10, Right, Down, then the access key of Sobre; and Ctrl+S again: one window.
  await page.press("F10");
  await page.press("ArrowRight");
  await page.press("ArrowDown");
  await page.press("s");
  assert.equal(await titled(page, ABOUT), 1);
  await clickCell(page, 1, 1); // the main window comes to the front, and the chase goes on
  assert.deepEqual(await buttonsShowing(page), [[3, 5]]);
  await page.press("Control+s");
  assert.equal(await titled(page, ABOUT), 1, "a second About window");
  assert.equal((await windows(page))[0], ABOUT, "About did not come to the front");
  const credits = await labelLines(page, ABOUT);
  assert.equal(credits.lines.length, 3, "the credit text is not in three lines");
  assert.deepEqual(credits.text.split("\n"), aboutTexts.labels.Label1.lines, "the credit's lines");
  for (const line of credits.lines) assert.ok(Math.abs(line.offCentre) <= 2, `a credit line ${line.offCentre} px off centre`);

  // Ctrl+H on the main window, dismissed by Esc.
  await clickCell(page, 3, 5);
  await page.press("Control+h");
  await waitForBox(page);
  await page.press("Escape");
  await waitForNoBox(page);
  assert.deepEqual(await buttonsShowing(page), [[2, 4]], "Help moved the chase");
  await noProblems(page);
  await page.close();
});

// Menus switch as on the desktop: while one is open, a press on another title opens that one, and
// so does the pointer moved onto it; a press on the open menu's own title closes it.
const pointings = [
  { name: "the mouse", press: (page, x, y) => page.click(x, y), moves: true },
  { name: "touch", needs: "touch", press: (page, x, y) => page.tap(x, y) },
];
for (const pointing of pointings) {
  test(`menus switch as on the desktop, by ${pointing.name}`, limit, async (t) => {
    if (pointing.needs && world.engine.cannot(pointing.needs)) return t.skip(world.engine.cannot(pointing.needs));
    const page = await started({ touch: pointing.needs === "touch" });
    const [file, help] = mainTexts.menu.map((menu) => menu.caption);
    const titleAt = (caption) => middleOf(page, ".menutitle", caption);
    const open = () => page.evaluate(() => [...document.querySelectorAll(".menutitle.open")].map((t) => t.textContent));
    const showing = (expected, what) =>
      until(async () => JSON.stringify(await open()) === JSON.stringify(expected), { timeout: 3000, what });
    await pointing.press(page, ...(await titleAt(file)));
    await showing([file], "a press on a title did not open its menu");
    await pointing.press(page, ...(await titleAt(help)));
    await showing([help], "a press on another title did not open that one");
    let last = help;
    if (pointing.moves) {
      await page.move(...(await titleAt(file)));
      await showing([file], "the pointer moved onto another title did not open that one");
      await pointing.press(page, ...(await titleAt(file)));
      await showing([file], "the press on the title that the pointer had opened closed it");
      last = file;
    }
    await pointing.press(page, ...(await titleAt(last)));
    await showing([], "a press on the open menu's own title did not close it");
    await noProblems(page);
    await page.close();
  });
}

test("the lifecycle: the last window closed ends the program; Exit's box, then End", limit, async () => {
  let page = await started();
  await page.press("Control+s");
  await closeWindow(page, MAIN);
  assert.deepEqual(await windows(page), [ABOUT], "closing the main window closed more");
  assert.equal(await ended(page), false, "the program ended with the About window open");
  await closeWindow(page, ABOUT);
  assert.equal(await ended(page), true, "closing the last window did not end the program");
  assert.match(await page.evaluate(() => document.getElementById("ended").innerText), /^Programa encerrado\./);
  await noProblems(page);
  await page.close();

  page = await started();
  // With every window open, Exit from the File menu by keyboard: one box, then no window at all.
  for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  // A click in the cell that no button ever takes brings the main window to the front.
  await clickCell(page, ...emptyCell);
  await page.press("Control+s");
  await clickCell(page, ...emptyCell);
  assert.deepEqual(await windows(page), [MAIN, ABOUT, REWARD]);
  await page.press("F10");
  await page.press("ArrowDown");
  await page.press("x");
  await waitForBox(page);
  assert.equal((await windows(page)).length, 3, "a window went before the box was answered");
  await page.press("Enter");
  await page.waitFor(() => document.getElementById("ended").textContent !== "", { timeout: 5000 });
  assert.equal(await ended(page), true);
  // The link starts the program afresh.
  await clickText(page, "#ended a", said.again);
  await waitForMain(page);
  assert.deepEqual(await buttonsShowing(page), [[1, 1]]);
  await noProblems(page);
  await page.close();
});

test("what a screen reader gets: dialogs, buttons by caption, no hidden buttons, pictures, the alert",
  limit, async (t) => {
    if (world.engine.cannot("accessibility")) return t.skip(world.engine.cannot("accessibility"));
    const page = await started();
    // The tree in the order in which a screen reader reads it, each node before its children.
    const tree = async () => {
      const { nodes: all } = await page.cdp("Accessibility.getFullAXTree");
      const byId = new Map(all.map((node) => [node.nodeId, node]));
      const nodes = [];
      const visit = (node) => {
        nodes.push(node);
        for (const id of node.childIds || []) if (byId.has(id)) visit(byId.get(id));
      };
      visit(all[0]);
      return nodes.filter((node) => !node.ignored).map((node) => ({
        role: node.role?.value, name: node.name?.value || "",
        pressed: node.properties?.find((p) => p.name === "pressed")?.value?.value }));
    };
    let nodes = await tree();
    assert.ok(nodes.some((n) => n.role === "dialog" && n.name === MAIN), "no dialog for the main window");
    // The landmarks of a desktop: the desktop, the page's main part, and the taskbar; a title bar
    // is none, or a page of two windows would have two banners.
    const landmarks = (found) => found.filter((n) => ["banner", "main", "navigation", "contentinfo",
      "region", "complementary"].includes(n.role)).map((n) => [n.role, n.name]).sort();
    assert.deepEqual(landmarks(nodes), [["main", ""], ["navigation", said.frame.taskbar]]);
    // The frame's boxes by their names, and the taskbar with its window's button pressed.
    for (const name of ["system", "minimize", "maximize", "close"].map((box) => said.frame[box]))
      assert.ok(nodes.some((n) => n.role === "button" && n.name === name), `no button ${name}`);
    // The taskbar, named once: its landmark is, and the toolbar in it says no name again.
    assert.ok(nodes.some((n) => n.role === "toolbar"), "no taskbar");
    assert.deepEqual(nodes.filter((n) => n.name === said.frame.taskbar).map((n) => n.role), ["navigation"]);
    assert.ok(nodes.some((n) => n.role === "button" && n.name === MAIN && n.pressed === "true"),
      "the main window's button on the taskbar is not pressed");
    const photoButtons = nodes.filter((n) => n.role === "button" && /^Ver [Ff]oto$/.test(n.name));
    assert.deepEqual(photoButtons.map((n) => n.name), [mainTexts.buttons.c1], "hidden buttons are in the tree");
    assert.ok(nodes.some((n) => n.role === "menubar"));
    // A label is read by its caption, whatever lines it is drawn in; the window is read in the
    // order in which it is drawn, its headline before its button, and described by its text.
    const headline = nodes.findIndex((n) => n.role === "StaticText" && n.name === mainTexts.labels.Label1.caption);
    assert.ok(headline >= 0, "no headline");
    assert.ok(headline < nodes.findIndex((n) => n.role === "button" && n.name === mainTexts.buttons.c1),
      "the button is read before the headline");
    const described = (name) => page.evaluate((name) => [...document.querySelectorAll("[role=dialog]")]
      .filter((w) => w.querySelector(".caption").textContent === name)
      .map((w) => (w.getAttribute("aria-describedby") || "").split(" ")
        .map((id) => document.getElementById(id)?.textContent))[0], name);
    assert.deepEqual(await described(MAIN), [mainTexts.labels.Label1.caption]);

    await clickCell(page, 1, 1);
    nodes = await tree();
    assert.deepEqual(nodes.filter((n) => n.role === "button" && /^Ver [Ff]oto$/.test(n.name)).length, 1);
    await page.press("Control+s");
    nodes = await tree();
    assert.ok(nodes.some((n) => n.role === "dialog" && n.name === ABOUT));
    assert.ok(nodes.some((n) => n.role === "image" && n.name === aboutTexts.pictures.Image1), "the About picture is not described");
    // The credit before the picture below it.
    assert.ok(nodes.findIndex((n) => n.role === "StaticText" && n.name === aboutTexts.labels.Label1.caption)
      < nodes.findIndex((n) => n.role === "image" && n.name === aboutTexts.pictures.Image1),
      "the picture is read before the credit above it");
    assert.deepEqual(await described(ABOUT), [aboutTexts.labels.Label1.caption]);

    await clickCell(page, 3, 5); // to the main window, whose shortcut Ctrl+H is
    await page.press("Control+h");
    await waitForBox(page);
    nodes = await tree();
    assert.ok(nodes.some((n) => n.role === "alertdialog" && n.name === TITLE), "the box is no alert dialog");
    assert.equal(await page.evaluate(() => document.activeElement.closest("[role=alertdialog]") !== null), true,
      "the box did not take the focus");
    await page.press("Enter");
    await waitForNoBox(page);
    await noProblems(page);
    await page.close();
  });

// axe (axe-core, the checker that Lighthouse's accessibility audits run too) on the page at start,
// with a menu open, with two windows open and with a box up: no violation. An inactive window's
// title keeps its desktop's colours, as a desktop draws it: it is text of an inactive part of the
// page, which WCAG's contrast criterion exempts, so contrast is checked everywhere but there.
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
test("axe finds no violation: at start, with a menu open, with two windows open, with a box up", limit, async (t) => {
  if (world.engine.cannot("accessibility")) return t.skip(world.engine.cannot("accessibility"));
  const page = await world.engine.open(null);
  t.after(() => page.close().catch(() => {}));
  // axe is a script from outside the page, which the page's policy would refuse.
  await page.cdp("Page.setBypassCSP", { enabled: true });
  await page.goto(world.server.url);
  await waitForMain(page);
  await page.evaluate(new Function(`${axeSource}\nwindow.__axe = axe;`));
  const violations = () => page.evaluate(async () => {
    const inactiveTitles = "#desktop > .window:not(.active) > .titlebar";
    const found = [
      ...(await window.__axe.run(document, { rules: { "color-contrast": { enabled: false } } })).violations,
      ...(await window.__axe.run({ include: [document], exclude: [[inactiveTitles]] },
        { runOnly: ["color-contrast"] })).violations,
    ];
    return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  assert.deepEqual(await violations(), [], "at start");
  await page.press("F10");
  await page.press("ArrowDown");
  assert.deepEqual(await violations(), [], "with a menu open");
  await page.press("Escape");
  for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  assert.equal(await titled(page, REWARD), 1);
  assert.deepEqual(await violations(), [], "with two windows open");
  await clickCell(page, ...emptyCell); // the main window to the front
  await page.press("Control+h");
  await waitForBox(page);
  assert.deepEqual(await violations(), [], "with a box up");
  await page.press("Enter");
  await waitForNoBox(page);
});

test("laid out at device scale 2", limit, async (t) => {
  if (world.engine.cannot("deviceScale")) return t.skip(world.engine.cannot("deviceScale"));
  const page = await started({ width: 800, height: 600, scale: 2 });
  const shot = await page.screenshot();
  assert.equal(shot.readUInt32BE(16), 1600, "the screenshot is not at twice the size");
  const headline = await labelLines(page, MAIN);
  assert.equal(headline.lines.length, 2, "the headline is not in two lines");
  assert.equal(headline.height, 57);
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client);
  await noProblems(page);
  await page.close();
});

// The screens that a link is opened on: phones upright and sideways, tablets and desktop windows.
// Chromium plays on each, by touch where the screen is a touch screen; the other engines on a phone
// upright and sideways.
const screens = [
  ...[[320, 568], [360, 640], [390, 844], [412, 915]].flatMap(([width, height]) => [
    { kind: "phone", width, height, touch: true }, { kind: "phone", width: height, height: width, touch: true }]),
  { kind: "tablet", width: 768, height: 1024, touch: true },
  { kind: "tablet", width: 1024, height: 768, touch: true },
  { kind: "desktop", width: 1280, height: 720 },
  { kind: "desktop", width: 1280, height: 480 },
  { kind: "desktop", width: 1920, height: 1080 },
].filter((screen) => engineName === "chromium" || (screen.kind === "phone"
  && [390, 844].includes(screen.width) && [390, 844].includes(screen.height)));

for (const screen of screens) {
  const { kind, width, height } = screen;
  test(`on a ${kind} of ${width} x ${height}: every window in view, no scrolling, the whole chase by ${screen.touch ? "touch where the engine has it" : "mouse"}`,
    limit, async (t) => {
      const touch = Boolean(screen.touch) && !world.engine.cannot("touch");
      const page = await started({ width, height, touch });
      const [innerWidth, innerHeight] = await page.evaluate(() => [innerWidth, innerHeight]);
      if (innerWidth !== width || innerHeight !== height) {
        await page.close();
        return t.skip(`${world.engine.name}: its browser's window is ${innerWidth} x ${innerHeight}, not ${width} x ${height}`);
      }
      const press = async (at) => (touch ? page.tap(...at) : page.click(...at));
      // On a touch screen every target that shows is a finger's, of 24 CSS pixels at least each way.
      const fingersTargets = async (selector, what) => {
        if (!touch) return;
        const small = await page.evaluate((selector) => [...document.querySelectorAll(selector)]
          .filter((target) => target.getClientRects().length > 0)
          .map((target) => [target.className, target.getBoundingClientRect()])
          .filter(([, box]) => box.width < 23.5 || box.height < 23.5)
          .map(([name, box]) => `${name} ${box.width.toFixed(1)} x ${box.height.toFixed(1)}`), selector);
        assert.deepEqual(small, [], `targets smaller than a finger's ${what}`);
      };
      const client = await clientOf(page);
      assert.ok(Math.abs(client.width / client.height - 444 / 406) < 0.01, "the proportions changed");
      for (const [number, [name, column, row]] of layout.walk.entries()) {
        // A phone turns in the middle of the chase, and the chase goes on.
        if (kind === "phone" && number === 12) {
          await page.resize(height, width);
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        }
        assert.deepEqual(await outOfView(page), [], `before press ${number + 1}`);
        assert.deepEqual(await buttonsShowing(page), [[column, row]], `before press ${number + 1}, ${name}`);
        await press(await cellAt(page, column, row));
      }
      await page.waitFor((title) => [...document.querySelectorAll(".caption")].some((c) => c.textContent === title),
        { timeout: 5000 }, REWARD);
      assert.deepEqual(await outOfView(page), [], "with the reward window open");

      // The menu, About, and Help's box, all in view, by touch as well, once the reward window has
      // been closed by its close box (on a small screen it opens over the main window).
      await press(await middleOf(page, ".window.active .close"));
      assert.equal(await titled(page, REWARD), 0, "the reward window did not close");
      const [sobre, help] = [menuItem("SobreItem"), menuItem("HelpItem")];
      await press(await middleOf(page, ".menutitle", sobre.menu));
      assert.deepEqual(await outOfView(page), [], "with a menu open");
      await fingersTargets(".menutitle, .menu:not([hidden]) .menuitem", "with a menu open");
      await press(await middleOf(page, ".menuitem", sobre.label));
      assert.equal(await titled(page, ABOUT), 1);
      assert.deepEqual(await outOfView(page), [], "with the About window open");
      await press(await middleOf(page, ".window.active .close"));
      await press(await middleOf(page, ".menutitle", help.menu));
      await press(await middleOf(page, ".menuitem", help.label));
      await waitForBox(page);
      assert.deepEqual(await outOfView(page), [], "with Help's box up");
      // One active window: the box's title bar alone shows as active.
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll(".titlebar")]
        .filter((bar) => getComputedStyle(bar).backgroundColor === "rgb(43, 87, 151)")
        .map((bar) => bar.textContent)), [TITLE], "title bars shown as active with the box up");
      // The boxes of every title bar, the taskbar's buttons, the menu titles, the box's button and
      // the windows' grips.
      await fingersTargets(".framebox, #taskbar button, .menutitle, .box .ok, .grip", "with Help's box up");
      await press(await middleOf(page, ".box .ok", said.ok));
      await waitForNoBox(page);
      // The system menu, from the main window's icon, in view, and its items.
      await press(await middleOf(page, ".window.active .system"));
      await page.waitFor(() => document.querySelector(".window.active .menu:not([hidden])") !== null, { timeout: 5000 });
      assert.deepEqual(await outOfView(page), [], "with the system menu open");
      await fingersTargets(".menu:not([hidden]) .menuitem", "in the system menu");
      await page.press("Escape");
      await noProblems(page);
      await page.close();
    });
}

// On a phone, a window that opens over another covers the boxes of the title bar behind wholly,
// or leaves what shows of them, and of every other target behind, at least a finger's target from
// its own boxes, centre to centre; and it opens in the same place whatever was opened before.
const opening = {
  [ABOUT]: async (page) => {
    const sobre = menuItem("SobreItem");
    await page.tap(...(await middleOf(page, ".menutitle", sobre.menu)));
    await page.tap(...(await middleOf(page, ".menuitem", sobre.label)));
  },
  // The whole chase the first time, and the last button, which has stayed, after.
  [REWARD]: async (page) => {
    if (await titled(page, ABOUT) === 0 && (await buttonsShowing(page))[0].join() === layout.walk[0].slice(1).join())
      return playChase(page);
    await page.tap(...(await cellAt(page, ...layout.walk[layout.walk.length - 1].slice(1))));
  },
};

// What shows of the targets of the windows behind the front one near its title bar's boxes: each
// piece of a target left beside the front window whose centre is nearer than a finger's target to
// the centre of one of its boxes.
function slivers(page) {
  return page.evaluate(() => {
    const finger = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--finger"));
    const shown = [...document.querySelectorAll("#desktop > .window:not([hidden])")]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
    const front = shown[0].getBoundingClientRect();
    const centre = (box) => [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
    const boxes = [...shown[0].querySelectorAll(".titlebar .framebox")].map((box) => centre(box.getBoundingClientRect()));
    const near = [];
    for (const back of shown.slice(1)) {
      for (const target of back.querySelectorAll(".framebox, .menutitle, .control.button, .grip")) {
        if (!target.getClientRects().length) continue;
        const box = target.getBoundingClientRect();
        const across = { left: Math.max(box.left, front.left), right: Math.min(box.right, front.right) };
        const pieces = [
          { left: box.left, right: Math.min(box.right, front.left), top: box.top, bottom: box.bottom },
          { left: Math.max(box.left, front.right), right: box.right, top: box.top, bottom: box.bottom },
          { ...across, top: box.top, bottom: Math.min(box.bottom, front.top) },
          { ...across, top: Math.max(box.top, front.bottom), bottom: box.bottom },
        ].filter((piece) => piece.right - piece.left > 0.5 && piece.bottom - piece.top > 0.5);
        for (const piece of pieces) {
          const [x, y] = centre(piece);
          const nearest = Math.min(...boxes.map(([bx, by]) => Math.hypot(x - bx, y - by)));
          if (nearest < finger)
            near.push(`${back.querySelector(".caption").textContent}: ${target.className}, ` +
              `${(piece.right - piece.left).toFixed(1)} x ${(piece.bottom - piece.top).toFixed(1)} px showing, ` +
              `its centre ${nearest.toFixed(1)} px from a box`);
        }
      }
    }
    return near;
  });
}

for (const [width, height] of [[390, 844], [360, 640], [844, 390]]) {
  for (const [title, other, name] of [[ABOUT, REWARD, "the About window"], [REWARD, ABOUT, "the reward window"]]) {
    test(`on a phone of ${width} x ${height}, ${name} over the main window leaves no sliver behind to mis-tap, and opens in one place, whatever opened before`,
      limit, async (t) => {
        if (world.engine.cannot("touch")) return t.skip(world.engine.cannot("touch"));
        const page = await started({ width, height, touch: true });
        const frame = async () => (await frameState(page)).windows.find((win) => win.title === title).frame;
        const opened = async () => {
          await opening[title](page);
          await page.waitFor((title) => document.querySelector("#desktop > .window.active .caption")?.textContent === title,
            { timeout: 5000, what: `${title} in front` }, title);
          await page.evaluate(() => new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
          assert.deepEqual(await slivers(page), [], `with ${title} in front`);
          assert.deepEqual(await outOfView(page), [], `with ${title} in front`);
          return frame();
        };
        const first = await opened();
        await page.tap(...(await frameBox(page, title, "close")));
        await opening[other](page);
        await page.waitFor((other) => document.querySelector("#desktop > .window.active .caption")?.textContent === other,
          { timeout: 5000, what: `${other} in front` }, other);
        await page.tap(...(await frameBox(page, other, "close")));
        assert.deepEqual(await opened(), first, `${title} opened elsewhere after ${other}`);
        await noProblems(page);
        await page.close();
      });
  }
}

// Once the reward window has opened, the taskbar offers to pass the joke on, and so does the page
// once the program has ended: the system's share sheet where the browser has one, else the
// clipboard, else the address shown for copying. The browser's side of each is a recorder put in
// its place before the page's scripts run, refusing where asked to.
const standIns = {
  shareSheet: () => {
    navigator.share = (data) => { window.__passed = { shared: data }; return Promise.resolve(); };
  },
  clipboardOnly: () => {
    delete Navigator.prototype.share;
    navigator.clipboard.writeText = (text) => { window.__passed = { copied: text }; return Promise.resolve(); };
  },
  shareRefused: () => {
    navigator.share = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
    navigator.clipboard.writeText = (text) => { window.__passed = { copied: text }; return Promise.resolve(); };
  },
  bothRefused: () => {
    delete Navigator.prototype.share;
    navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
  },
};
const phone = { width: 390, height: 844, touch: true };
const passings = [
  { name: "the share sheet, on a phone, from the taskbar", screen: phone, from: "#taskbar", expect: "shared",
    preload: standIns.shareSheet },
  { name: "the share sheet, on a phone, after the end", screen: phone, from: "#ended", expect: "shared",
    preload: standIns.shareSheet },
  { name: "the clipboard, where there is no share sheet, from the taskbar", screen: {}, from: "#taskbar",
    expect: "copied", preload: standIns.clipboardOnly },
  { name: "the clipboard, where the share sheet is refused, after the end", screen: {}, from: "#ended",
    expect: "copied", preload: standIns.shareRefused },
  { name: "the address shown, where the clipboard is refused too, from the taskbar", screen: {},
    from: "#taskbar", expect: "shown", preload: standIns.bothRefused },
  { name: "the address shown, where the clipboard is refused too, after the end", screen: {},
    from: "#ended", expect: "shown", preload: standIns.bothRefused },
];

// Plays to where the offer is: the reward window open, or the program ended.
async function toOffer(page, from) {
  assert.equal(await page.evaluate(() => document.querySelectorAll(".pass-on").length), 0,
    "an offer before the reward window opened");
  if (from === "#ended") return exitByMenu(page);
  for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  await page.waitFor(() => document.querySelector("#taskbar .pass-on") !== null, { timeout: 5000 });
}

for (const passing of passings) {
  test(`the joke passed on: ${passing.name}`, limit, async (t) => {
    const from = passing.from;
    if (engineName !== "chromium") {
      // The browser's side is stood in for in Chromium; elsewhere the offer is there all the same.
      const page = await started();
      await toOffer(page, from);
      assert.equal(await page.evaluate((from) => document.querySelector(`${from} .pass-on`).textContent, from),
        said.passOn);
      assert.deepEqual(await outOfView(page), []);
      await noProblems(page);
      await page.close();
      return t.skip(`${engineName}: the offer shows; its share sheet and clipboard are stood in for in Chromium`);
    }
    const page = await started({ ...passing.screen, preload: passing.preload });
    await toOffer(page, from);
    const at = await middleOf(page, `${from} .pass-on`, said.passOn);
    await (passing.screen.touch ? page.tap(...at) : page.click(...at));
    await page.waitFor((from) => window.__passed || document.querySelector(`${from} .address`), { timeout: 5000 }, from);
    const outcome = await page.evaluate((from) => {
      const field = document.querySelector(`${from} .address`);
      return {
        passed: window.__passed || null,
        said: document.querySelector(from).textContent,
        address: field && { value: field.value, selected: document.activeElement === field
          && field.selectionStart === 0 && field.selectionEnd === field.value.length },
      };
    }, from);
    const url = world.server.url;
    if (passing.expect === "shared") {
      assert.deepEqual(outcome.passed, { shared: { title: TITLE, url,
        text: await page.evaluate(() => document.querySelector('meta[name="description"]').content) } });
    } else if (passing.expect === "copied") {
      assert.deepEqual(outcome.passed, { copied: url });
      assert.ok(outcome.said.endsWith(said.copied), outcome.said);
      // Said in a status of the offer's own, there from the start, which a screen reader
      // announces once.
      assert.equal(await page.evaluate((from) =>
        document.querySelector(`${from} .copied`).getAttribute("role"), from), "status");
    } else {
      assert.equal(outcome.passed, null);
      assert.deepEqual(outcome.address, { value: url, selected: true });
    }
    assert.deepEqual(await outOfView(page), [], "what the offer said is not in view");
    await noProblems(page);
    await page.close();
  });
}

test("a window moves by its title bar, comes to the front when clicked, and resizes from its corner", limit, async () => {
  const page = await started();
  const before = await frameOf(page, MAIN);
  await page.drag(before.left + 200, before.top + 10, 60, 40);
  const moved = await frameOf(page, MAIN);
  assert.deepEqual([moved.left - before.left, moved.top - before.top], [60, 40], "the window did not follow its title bar");

  await page.press("Control+s");
  assert.equal((await windows(page))[0], ABOUT);
  await page.click(moved.left + 100, moved.top + 300); // on the main window's empty client area
  assert.equal((await windows(page))[0], MAIN, "the clicked window did not come to the front");

  // Shrunk from its corner, nothing inside moves; the button that falls outside comes back
  // when it is enlarged again.
  await clickCell(page, 1, 1); // c3 shows, at (3, 5)
  const inside = await buttonsShowing(page);
  await page.drag(...moved.grip, -250, -200);
  const small = await clientOf(page);
  assert.deepEqual([Math.round(small.width), Math.round(small.height)], [194, 206]);
  assert.equal(await page.evaluate(() => {
    const button = [...document.querySelectorAll(".client button")].find((b) => !b.hidden);
    const client = button.parentElement.getBoundingClientRect();
    return button.getBoundingClientRect().left >= client.right;
  }), true, "the button moved into the smaller window");
  await page.drag(...(await frameOf(page, MAIN)).grip, 250, 200);
  assert.deepEqual(await buttonsShowing(page), inside, "the button did not come back in its place");
  const client = await clientOf(page);
  assert.deepEqual([client.width, client.height], layout.client);

  // Dragged by the right end of its title bar to the screen's top left corner, it keeps its title
  // bar on the screen, to take hold of it again.
  const now = await frameOf(page, MAIN);
  await page.drag(now.right - 40, now.top + 10, 1 - (now.right - 40), 1 - (now.top + 10));
  const lost = await frameOf(page, MAIN);
  assert.ok(lost.top >= 0 && lost.right >= 30, `the title bar went off the screen: ${JSON.stringify(lost)}`);
  await noProblems(page);
  await page.close();
});

// The whole frame by pointer: on a desktop screen by mouse, on a phone's by touch where the engine
// has it (each engine plays the desktop's).
const framings = [
  { name: "by mouse on a desktop screen", screen: {} },
  { name: "by touch on a phone", screen: { width: 390, height: 844, touch: true } },
].filter((framing) => engineName === "chromium" || !framing.screen.touch);

for (const framing of framings) {
  test(`the frame ${framing.name}: minimised to the taskbar and back, maximised above it and restored, by its boxes and by a double press on the title bar`,
    limit, async () => {
      const page = await started(framing.screen);
      const touch = Boolean(framing.screen.touch);
      const press = async (at) => (touch ? page.tap(...at) : page.click(...at));
      const box = (title, which) => frameBox(page, title, which);
      const task = (title) => middleOf(page, "#taskbar .task", title);
      const states = async () => Object.fromEntries((await frameState(page)).windows.map((w) =>
        [w.title, w.minimized ? "minimised" : `${w.maximized ? "maximised" : "normal"}${w.active ? ", active" : ""}`]));

      await press(await cellAt(page, 1, 1)); // c3 shows, at (3, 5), with the focus
      await page.press("Control+s");
      assert.deepEqual((await frameState(page)).tasks, [MAIN, `${ABOUT} (pressed)`]);

      // Minimised by its box, a window goes to the taskbar, and the one behind it is the active one,
      // its focus where it was.
      await press(await box(ABOUT, "minimize"));
      assert.deepEqual(await states(), { [MAIN]: "normal, active", [ABOUT]: "minimised" });
      assert.deepEqual((await frameState(page)).tasks, [`${MAIN} (pressed)`, ABOUT]);
      assert.deepEqual(await focused(page), { window: MAIN, control: second });
      // The active window's button minimises it; with no window left, none is active.
      await press(await task(MAIN));
      assert.deepEqual(await states(), { [MAIN]: "minimised", [ABOUT]: "minimised" });
      assert.deepEqual((await frameState(page)).tasks, [MAIN, ABOUT]);
      // Another window's button restores it, in front and active, and its focus comes back.
      await press(await task(ABOUT));
      assert.deepEqual(await states(), { [ABOUT]: "normal, active", [MAIN]: "minimised" });
      await press(await task(MAIN));
      assert.deepEqual(await states(), { [MAIN]: "normal, active", [ABOUT]: "normal" });
      assert.deepEqual(await focused(page), { window: MAIN, control: second });
      assert.deepEqual(await outOfView(page), []);
      // A minimised window that the program shows again comes back in front: About, by Ctrl+S. (On
      // a phone, About's boxes are under the main window's: its button brings it to the front.)
      await press(await task(ABOUT));
      await press(await box(ABOUT, "minimize"));
      await page.press("Control+s");
      assert.deepEqual(await states(), { [ABOUT]: "normal, active", [MAIN]: "normal" });
      await press(await task(MAIN));

      // Maximised, the window fills the desktop above the taskbar, and nothing inside it moves.
      const normal = (await frameState(page)).windows[0].frame;
      await press(await box(MAIN, "maximize"));
      const maximised = await frameState(page);
      assert.deepEqual(maximised.windows[0].frame, maximised.room, "the maximised window does not fill the desktop");
      assert.equal(maximised.room.bottom, maximised.taskbar.top, "the desktop does not end at the taskbar");
      assert.deepEqual(maximised.windows[0].maximize,
        { name: said.frame.maximize, pressed: "true", tip: said.frame.restore });
      assert.deepEqual(await buttonsShowing(page), [[3, 5]], "the photo button moved in the maximised window");
      await press(await box(MAIN, "maximize"));
      assert.deepEqual((await frameState(page)).windows[0].frame, normal, "restored, the window is not where it was");
      assert.deepEqual((await frameState(page)).windows[0].maximize,
        { name: said.frame.maximize, pressed: "false", tip: said.frame.maximize });

      // A double press on the title bar maximises, and another restores.
      const bar = async () => {
        const frame = (await frameState(page)).windows[0].frame;
        return [frame.left + 100, frame.top + 8];
      };
      for (const expected of ["maximised, active", "normal, active"]) {
        const at = await bar();
        await (touch ? page.doubleTap(...at) : page.doubleClick(...at));
        assert.equal((await states())[MAIN], expected, "a double press on the title bar");
      }
      // Two presses far apart in time are two presses, not a double one.
      const at = await bar();
      await press(at);
      await new Promise((done) => setTimeout(done, 700));
      await press(at);
      assert.equal((await states())[MAIN], "normal, active", "two presses apart maximised the window");
      assert.deepEqual((await frameState(page)).windows[0].frame, normal);

      // A message box has a close box only.
      await page.press("Control+h");
      await waitForBox(page);
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("[role=alertdialog] .titlebar button")]
        .map((button) => button.getAttribute("aria-label"))), [said.frame.close]);
      await page.press("Enter");
      await waitForNoBox(page);
      // The program ends with a window minimised, and the page says so.
      await press(await task(ABOUT));
      await press(await box(ABOUT, "minimize"));
      await exitByMenu(page);
      await noProblems(page);
      await page.close();
    });
}

test("the system menu from Alt+Space and from the icon: each entry greyed where it does not apply, and moving and sizing by the arrows",
  limit, async () => {
    const page = await started();
    const menu = () => page.evaluate(() => {
      const open = [...document.querySelectorAll(".system-menu")].find((m) => !m.hidden);
      return open ? { focused: document.activeElement.textContent,
        entries: [...open.querySelectorAll(".menuitem")].map((item) =>
          `${item.textContent}${item.getAttribute("aria-disabled") === "true" ? " (greyed)" : ""}`) } : null;
    });
    const main = async () => (await frameState(page)).windows.find((w) => w.title === MAIN);

    // The entries, as they show, and their access keys.
    const [restore, move, size, minimise, maximise, close] = said.systemMenu.map(plain);
    const key = (entry) => said.systemMenu.find((caption) => plain(caption) === entry)
      .split("&")[1][0].toLowerCase();
    // Alt let go before Space, as fingers often do: the system menu opens, and the menu bar, which
    // Alt alone goes into, does not take the keyboard from it.
    await page.keyDown("Alt");
    await page.keyDown("Space");
    await page.keyUp("Alt");
    await page.keyUp("Space");
    assert.deepEqual(await menu(), { focused: move,
      entries: [`${restore} (greyed)`, move, size, minimise, maximise, close] });
    assert.equal(await page.evaluate(() => document.querySelector(".menutitle.selected, .menutitle.open")), null,
      "the menu bar took the keyboard too");
    await page.press(key(maximise));
    assert.equal((await main()).maximized, true, "Maximizar by its access key");
    await page.press("Alt+Space");
    assert.deepEqual(await menu(), { focused: restore,
      entries: [restore, `${move} (greyed)`, `${size} (greyed)`, minimise, `${maximise} (greyed)`, close] });
    await page.press("Enter");
    assert.equal((await main()).maximized, false, "Restaurar by Enter");
    assert.deepEqual(await focused(page), { window: MAIN, control: first }, "the focus did not come back");

    // Moved by the arrows and kept by Enter; sized, and taken back by Esc.
    const before = (await main()).frame;
    await page.press("Alt+Space");
    await page.press(key(move));
    for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowDown"]) await page.press(key);
    await page.press("Enter");
    const moved = (await main()).frame;
    assert.deepEqual([moved.left - before.left, moved.top - before.top, moved.right - moved.left],
      [24, 8, before.right - before.left], "Mover");
    await page.press("Alt+Space");
    await page.press("ArrowDown");
    await page.press("Enter"); // Tamanho, the entry after Mover
    await page.press("ArrowLeft");
    await page.press("ArrowUp");
    assert.deepEqual(await clientOf(page).then((c) => [c.width, c.height]), [layout.client[0] - 8, layout.client[1] - 8]);
    await page.press("Escape");
    assert.deepEqual(await clientOf(page).then((c) => [c.width, c.height]), layout.client, "Esc did not take the size back");
    await page.press("Alt+Space");
    await page.press("Escape");
    assert.equal(await menu(), null);
    assert.deepEqual(await focused(page), { window: MAIN, control: first });

    // Minimizar leaves the keyboard on the window's button on the taskbar, and Enter there brings
    // it back with its focus.
    await page.press("Alt+Space");
    await page.press(key(minimise));
    assert.equal((await main()).minimized, true);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), MAIN);
    await page.press("Enter");
    assert.deepEqual(await focused(page), { window: MAIN, control: first });

    // From the icon, by mouse; and Fechar closes the window as its close box does.
    await page.press("Control+s");
    await clickText(page, "#desktop .window.active .caption", ABOUT);
    await page.click(...(await frameBox(page, ABOUT, "system")));
    assert.equal((await menu()).entries.length, 6, "the icon did not open the system menu");
    await clickText(page, ".system-menu:not([hidden]) .menuitem", close);
    assert.deepEqual(await windows(page), [MAIN]);
    await noProblems(page);
    await page.close();
  });

// A file of the page that the host lost: the program's WebAssembly, the page's style, without which
// the desktop would show unstyled, a face, in whose place another would cut the headline off, or
// the icon, whose place in the title bar and the taskbar would show a broken picture.
const lostFiles = [
  { name: "WebAssembly", file: "fervolino.wasm" },
  { name: "style", file: "fervolino.css" },
  { name: "headline's face", file: "sans-narrow-bold.woff2" },
  { name: "icon", file: "fervolino.ico" },
];
for (const lost of lostFiles) {
  test(`a start whose ${lost.name} did not load says so in one sentence, with the link that starts it again`,
    limit, async (t) => {
      const broken = await serve(site, { missing: [siteFile(lost.file)] });
      t.after(() => broken.stop());
      const page = await world.engine.open(broken.url);
      t.after(() => page.close().catch(() => {}));
      await page.waitFor(() => !document.getElementById("notice").hidden, { timeout: 10000 });
      const sentence = await page.evaluate(() => document.getElementById("notice").textContent);
      assert.equal(sentence, `${said.notLoaded} ${said.again}`);
      assert.equal(await page.evaluate(() => document.querySelector("#notice a")?.getAttribute("href")), "",
        "no link that starts the page again");
      assert.deepEqual(await outOfView(page), [], "the sentence is not in view");
      assert.equal(await page.evaluate(() => {
        const box = document.getElementById("notice").getBoundingClientRect();
        return box.height > 0 && box.bottom <= innerHeight;
      }), true, "the sentence is not in view");
      assert.equal(await page.evaluate(() =>
        document.querySelectorAll("#desktop:not([hidden]) > .window, #taskbar:not([hidden])").length), 0,
        "the desktop or the taskbar still shows");
    });
}

// A face that the host holds back past the three seconds that a late face's text waits unseen.
// The headline's own: the headline never shows in another face, which would cut it off, and shows
// whole in its own once it has come. Another: the headline, drawn in its own face, which has come,
// shows from the first paint on, and never goes.
const lateFaces = [
  { name: "the headline's face", file: "sans-narrow-bold.woff2", headline: "waits for it unseen" },
  { name: "the regular face", file: "sans-regular.woff2", headline: "shows all along" },
  { name: "the bold face", file: "sans-bold.woff2", headline: "shows all along" },
];
for (const late of lateFaces) {
  test(`${late.name} comes late: the headline ${late.headline}, then shows whole`, limit, async (t) => {
    if (world.engine.cannot("parsed")) return t.skip(world.engine.cannot("parsed"));
    const host = await holdingBack(late.file);
    t.after(() => host.stop());
    const page = await world.engine.open(null);
    t.after(() => page.close().catch(() => {}));
    const red = async () => {
      const { pixels } = decode(await page.screenshot());
      let count = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i] === 192 && pixels[i + 1] === 64 && pixels[i + 2] === 0) count++;
      return count;
    };
    await page.goto(host.url, { until: "parsed" });
    const waits = late.file === "sans-narrow-bold.woff2";
    for (const [after, at] of [[1000, 1], [2000, 3], [2000, 5]]) {
      await new Promise((wait) => setTimeout(wait, after));
      if (waits) assert.equal(await red(), 0, `the headline shows at ${at} s, before its face has come`);
      else assert.ok(await red() > 0, `the headline does not show at ${at} s, though its face has come`);
    }
    host.release();
    await waitForMain(page);
    const headline = await labelLines(page, MAIN);
    assert.deepEqual(headline.text.split("\n"), mainTexts.labels.Label1.lines, "the headline's lines");
    assert.ok(await red() > 0, "the headline does not show once its face has come");
    await noProblems(page);
  });
}

// A browser that darkens pages by itself (Chromium's auto dark mode) leaves the page as drawn: the
// page says that it is drawn in its own colours, so every glyph of its frame stays legible.
test("a browser's own dark mode leaves the desktop as drawn", limit, async (t) => {
  if (world.engine.cannot("forcedDark")) return t.skip(world.engine.cannot("forcedDark"));
  const dark = await launch(engineName, { forcedDark: true });
  t.after(() => dark.close());
  const shot = async (engine) => {
    const page = await engine.open(world.server.url);
    await waitForMain(page);
    const png = await page.screenshot();
    await page.close();
    return png;
  };
  assert.deepEqual(difference(await shot(world.engine), await shot(dark)), { pixels: 0, most: 0 },
    "the dark mode changed what the page draws");
});

// Where WebAssembly is off, the page plays from the same program as JavaScript alone, which only
// such a browser asks for: with WebAssembly removed before the page's scripts run (Chromium), and
// in a browser started with it off (Firefox, javascript.options.wasm).
const withoutWasm = [
  { name: "removed before the page's scripts run", engines: ["chromium"],
    open: { preload: () => { delete window.WebAssembly; } } },
  { name: "turned off in the browser", engines: ["firefox"], launch: { wasm: false } },
].filter((without) => without.engines.includes(engineName));

for (const without of withoutWasm) {
  test(`WebAssembly ${without.name}: the whole chase to the reward and its picture, from the program as JavaScript`,
    limit, async (t) => {
      const engine = without.launch ? await launch(engineName, without.launch) : world.engine;
      if (without.launch) t.after(() => engine.close());
      const page = await engine.open(world.server.url, without.open || {});
      await waitForMain(page);
      // The program that runs is the JavaScript one, whose own stand-in for WebAssembly's
      // interface is all that the page has of it.
      assert.deepEqual(await page.evaluate(() => [...document.scripts].map((script) => script.src.split("/").pop())),
        [siteFile("ask.js"), siteFile("start.js"), siteFile("desktop.js"), siteFile("fervolino-fallback.js")]);
      assert.ok(!(await fetched(page)).includes(siteFile("fervolino.wasm")), "the WebAssembly was fetched");
      await playChase(page);
      await page.waitFor((title) => {
        const win = [...document.querySelectorAll("#desktop > .window")]
          .find((w) => w.querySelector(".caption").textContent === title);
        const picture = win && win.querySelector(".picture img");
        return picture && picture.complete && picture.naturalWidth > 0;
      }, { timeout: 5000 }, REWARD);
      assert.ok((await fetched(page)).includes(siteFile("fervolino-fallback.js")), "the JavaScript program was not fetched");
      await clickText(page, "#desktop .window .caption", MAIN);
      await exitByMenu(page);
      await noProblems(page);
      await page.close();
    });
}

// The files of the folder that a page has asked for.
function fetched(page) {
  return page.evaluate(() => performance.getEntriesByType("resource")
    .map((entry) => new URL(entry.name).pathname.replace(/^\//, "")));
}

test("an ordinary visit asks for no JavaScript program; the one-file page, without WebAssembly, says in one sentence that it needs it",
  limit, async (t) => {
    const page = await started();
    const asked = await fetched(page);
    assert.ok(asked.includes(siteFile("fervolino.wasm")), `no WebAssembly among ${asked}`);
    assert.ok(!asked.includes(siteFile("fervolino-fallback.js")), "an ordinary visit fetched the JavaScript program");
    await page.close();

    if (world.engine.cannot("preload")) return t.skip(world.engine.cannot("preload"));
    const single = process.env.FERVOLINO_SINGLE || path.join(site, "..", "fervolino.html");
    const alone = await world.engine.open(pathToFileURL(single).href, { preload: () => { delete window.WebAssembly; } });
    await alone.waitFor(() => !document.getElementById("notice").hidden, { timeout: 10000 });
    assert.equal(await alone.evaluate(() => document.getElementById("notice").textContent),
      said.noWebAssembly);
    assert.equal(await alone.evaluate(() => document.querySelectorAll("#desktop > .window").length), 0);
    await alone.close();
  });

test("served under the strictest policy and its headers, each file cached as long as it may be", limit, async (t) => {
  // What this case provokes is for this case alone.
  t.after(() => { world.reports.length = 0; });
  const policy = /^\/\n {2}Content-Security-Policy: (.+)$/m.exec(readFileSync(path.join(site, "_headers"), "utf8"))[1];
  assert.match(policy, /; require-trusted-types-for 'script'; trusted-types fervolino$/);
  assert.doesNotMatch(policy, /data:|blob:|'unsafe-inline'|'unsafe-eval'/);
  const headersOf = async (file) => (await fetch(world.server.url + file)).headers;
  // The page, by the folder's address and by its name, with the policy and the document's headers;
  // the worker with the policy that governs it.
  for (const file of ["", "index.html", "sw.js"]) {
    const headers = await headersOf(file);
    assert.equal(headers.get("content-security-policy"), `${policy}; report-uri /policy-violation`, file);
    assert.equal(headers.get("cache-control"), "no-cache", file);
    if (file === "sw.js") continue;
    assert.equal(headers.get("cross-origin-opener-policy"), "same-origin");
    assert.equal(headers.get("referrer-policy"), "no-referrer");
    assert.match(headers.get("permissions-policy"), /(^|, )camera=\(\), .*microphone=\(\)/);
  }
  // Every file: its type, no guessing of types, no use by other sites; a year, as immutable, for a
  // file whose name holds a hash of its content.
  for (const file of readdirSync(site).filter((name) => name !== "_headers")) {
    const headers = await headersOf(file);
    assert.notEqual(headers.get("content-type"), "application/octet-stream", file);
    assert.equal(headers.get("x-content-type-options"), "nosniff", file);
    assert.equal(headers.get("cross-origin-resource-policy"), "same-origin", file);
    const hashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(file);
    assert.equal(headers.get("cache-control"), hashed ? "public, max-age=31536000, immutable" : "no-cache", file);
  }
  assert.equal((await headersOf(siteFile("fervolino.wasm"))).get("content-type"), "application/wasm");
  // The page plays under it, and refuses what was not given it.
  const page = await started();
  await refusesWhatIsNotItsOwn(page, { reported: true });
  await page.close();
});

test("served by a host that sends no headers: the page plays under the policy that it carries", limit, async () => {
  const plain = await serve(site, { plain: true });
  try {
    assert.equal((await fetch(plain.url)).headers.get("content-security-policy"), null);
    const page = await started({}, plain.url);
    await refusesWhatIsNotItsOwn(page, { reported: false });
    await page.close();
  } finally {
    await plain.stop();
  }
});

// The chase's first steps, with no problem; then a string given to a sink that Trusted Types guard
// is refused where the browser has them, and so are a script from outside the folder and a picture
// given as data: each heard in the page, and, under the headers' policy, reported by the browser.
async function refusesWhatIsNotItsOwn(page, { reported }) {
  await clickCell(page, 1, 1);
  await clickCell(page, 3, 5);
  assert.deepEqual(await buttonsShowing(page), [[2, 4]]);
  await noProblems(page);
  const tried = await page.evaluate(async () => {
    const outcome = { trustedTypes: "trustedTypes" in window };
    try {
      document.createElement("script").textContent = "window.injected = true;";
      outcome.sink = "taken";
    } catch (error) {
      outcome.sink = error.name;
    }
    outcome.script = await import("data:text/javascript,window.injected=true").then(() => "ran", () => "refused");
    const image = new Image();
    image.src = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
    outcome.picture = await image.decode().then(() => "shown", () => "refused");
    return outcome;
  });
  assert.deepEqual(tried, { trustedTypes: tried.trustedTypes, sink: tried.trustedTypes ? "TypeError" : "taken",
    script: "refused", picture: "refused" });
  const heard = () => page.problems().then((problems) => problems.join("\n"));
  await until(async () => /script-src(-elem)? refused data/.test(await heard()) && /img-src refused data/.test(await heard()),
    { timeout: 5000, what: "the page to hear of the refusals" });
  if (tried.trustedTypes) assert.match(await heard(), /require-trusted-types-for/);
  if (reported) {
    await until(() => world.reports.length >= (tried.trustedTypes ? 3 : 2),
      { timeout: 5000, what: "the browser's violation reports" });
  }
}

test("a picture that the host lost: one sentence when its window opens, and the program ends", limit, async () => {
  const broken = await serve(site, { missing: [siteFile("reward.jpg")], reports: world.reports });
  try {
    const page = await started({}, broken.url);
    for (const [, column, row] of layout.walk) await clickCell(page, column, row);
    const sentence = texts.runtime.pictureLost.replace("{picture}", "reward.jpg");
    assert.deepEqual(await waitForBox(page),
      { title: TITLE, text: `${texts.runtime.error}\n${sentence}`, focused: said.ok });
    await page.press("Enter");
    await page.waitFor(() => document.getElementById("ended").textContent !== "", { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.getElementById("ended").textContent),
      `${said.failed} ${said.again} ${said.passOn}`);
    // The program's line; besides it, only the browser's own word of the file it did not get.
    const problems = await page.problems();
    assert.ok(problems.includes(`console: fervolino: run-time error: ${sentence}`), problems.join("\n"));
    assert.deepEqual(problems.filter((p) => !p.includes("run-time error") && !/404|Not Found/.test(p)), []);
    assert.deepEqual(world.reports, []);
    await page.close();
  } finally {
    await broken.stop();
  }
});

// Every text in the page, its characters, and the font it is drawn in: the family list and weight
// of its element. Runs in the page.
function textsShown() {
  const found = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.data.replace(/\s/g, "");
    if (!text || node.parentElement.closest("noscript, template")) continue;
    const style = getComputedStyle(node.parentElement);
    found.push({ family: style.fontFamily, weight: Number(style.fontWeight), text });
  }
  // What the style draws itself: the close boxes' cross.
  for (const close of document.querySelectorAll(".close")) {
    const style = getComputedStyle(close, "::before");
    found.push({ family: style.fontFamily, weight: Number(style.fontWeight), text: JSON.parse(style.content) });
  }
  return found;
}

test("every character of every text that the page shows is in the face that it is drawn in", limit, async () => {
  // The faces, by the families and weights that the page knows them by, and what each holds.
  const faces = readFileSync(process.env.FERVOLINO_TEXTS || path.join(site, "..", "texts.jsonl"), "utf8")
    .split("\n").filter((line) => line.includes('"face"')).map((line) => JSON.parse(line).face);
  const glyphs = path.join(path.dirname(fileURLToPath(import.meta.url)), "glyphs.py");
  const held = JSON.parse(execFileSync("/usr/bin/python3",
    [glyphs, ...faces.map((face) => path.join(site, siteFile(face.file)))]).toString());
  const lacking = new Set();
  const check = (shown, where) => {
    for (const { family, weight, text } of shown) {
      const families = family.split(",").map((name) => name.trim().replace(/^"|"$/g, ""));
      const face = faces.find((f) => families.includes(f.family) && (f.weight >= 600) === (weight >= 600));
      if (!face) {
        lacking.add(`${where}: "${text}" is drawn in ${family} ${weight}, which the page does not carry`);
        continue;
      }
      for (const c of text) if (!held[siteFile(face.file)].includes(c)) lacking.add(`${where}: ${face.file} has no "${c}" of "${text}"`);
    }
  };

  const page = await started();
  check(await page.evaluate(textsShown), "the main window");
  for (const title of mainTexts.menu.map((menu) => menu.caption)) {
    await clickText(page, ".menutitle", title);
    check(await page.evaluate(textsShown), `the menu ${title}`);
    await page.press("Escape");
  }
  await page.press("Control+h");
  await waitForBox(page);
  check(await page.evaluate(textsShown), "Help's box");
  await page.press("Enter");
  await waitForNoBox(page);
  await page.press("Control+s");
  for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  check(await page.evaluate(textsShown), "the About and reward windows");
  await clickCell(page, ...emptyCell);
  await exitByMenu(page);
  check(await page.evaluate(textsShown), "the page once the program ended");
  await noProblems(page);
  await page.close();

  // A run-time error's box and page, on the probe, which carries the same faces.
  const probe = await serve(process.env.FERVOLINO_PROBE || path.join(site, "..", "probe"), { reports: world.reports });
  try {
    const failing = await world.engine.open(probe.url);
    await failing.waitFor(() => document.fonts.status === "loaded" && document.querySelector(".control.button") !== null);
    await clickText(failing, ".control.button", probeTexts.button);
    await waitForBox(failing);
    // The box's text is the system's face's, which has every character; the probe's own window
    // and button are not the program's.
    const shown = await failing.evaluate(textsShown);
    assert.ok(shown.some((t) => t.text === texts.runtime.error.replace(/\s/g, "") + probeTexts.error.replace(/\s/g, "")
      && t.family === "sans-serif"), "the error's face");
    check(shown.filter((t) => ![probeTexts.caption, probeTexts.button].includes(t.text) && t.family !== "sans-serif"),
      "a run-time error's box");
    await failing.press("Enter");
    await failing.waitFor(() => document.getElementById("ended").textContent !== "", { timeout: 5000 });
    check(await failing.evaluate(textsShown), "the page after a run-time error");
    await failing.close();
  } finally {
    await probe.stop();
  }
  assert.deepEqual([...lacking], []);
});

test("a run-time error: one line in the console, a box, then a page that says the program failed", limit, async () => {
  const probe = await serve(process.env.FERVOLINO_PROBE || path.join(site, "..", "probe"), { reports: world.reports });
  try {
    const page = await world.engine.open(probe.url);
    await page.waitFor((caption) => [...document.querySelectorAll(".window .caption")].some((c) => c.textContent === caption)
      && document.fonts.status === "loaded", {}, probeTexts.caption);
    // Its one button hides a control that its window does not have.
    await clickText(page, ".control.button", probeTexts.button);
    assert.deepEqual(await waitForBox(page), { title: TITLE,
      text: `${texts.runtime.error}\n${probeTexts.error}`, focused: said.ok });
    assert.equal(await ended(page), false, "the page ended before the box was dismissed");
    await page.press("Enter");
    await page.waitFor(() => document.getElementById("ended").textContent !== "", { timeout: 5000 });
    assert.equal(await ended(page), true);
    assert.deepEqual(await page.evaluate(() => [document.title, document.getElementById("ended").innerText.trim()]),
      [`${TITLE} ${said.failedTitle}`, `${said.failed} ${said.again} ${said.passOn}`]);
    assert.deepEqual(await page.problems(), [`console: fervolino: run-time error: ${probeTexts.error}`]);
    assert.deepEqual(world.reports, []);
    await page.close();
  } finally {
    await probe.stop();
  }
});

// The page as one file paints its main window, from its first paint, where the program then keeps
// it, scaled to the screen as the served page is: no jump, on any screen.
for (const screen of screens) {
  const { kind, width, height } = screen;
  test(`the page as one file, on a ${kind} of ${width} x ${height}, paints its main window where the program keeps it`,
    limit, async (t) => {
      if (world.engine.cannot("preload")) return t.skip(world.engine.cannot("preload"));
      const folder = mkdtempSync(path.join(os.tmpdir(), "fervolino-single-"));
      t.after(() => rmSync(folder, { recursive: true, force: true }));
      copyFileSync(process.env.FERVOLINO_SINGLE || path.join(site, "..", "fervolino.html"), path.join(folder, "fervolino.html"));
      // Every place that the headline takes, frame by frame, from before the page's first paint.
      const watch = () => {
        window.__placed = [];
        const look = () => {
          const label = document.querySelector("#desktop .window .control.label");
          if (label) {
            const box = label.getBoundingClientRect();
            const place = [box.left, box.top, box.right, box.bottom].map((v) => v.toFixed(1)).join(" ");
            if (window.__placed[window.__placed.length - 1] !== place) window.__placed.push(place);
          }
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      };
      const touch = Boolean(screen.touch) && !world.engine.cannot("touch");
      const page = await world.engine.open(pathToFileURL(path.join(folder, "fervolino.html")).href,
        { width, height, touch, preload: watch });
      t.after(() => page.close().catch(() => {}));
      await waitForMain(page);
      await page.evaluate(() => new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
      const placed = await page.evaluate(() => window.__placed);
      assert.equal(placed.length, 1, `the headline moved: ${placed.join(", then ")}`);
    });
}

test("the page as one file plays from file://, alone in a folder, with no server", limit, async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), "fervolino-single-"));
  try {
    const single = process.env.FERVOLINO_SINGLE || path.join(site, "..", "fervolino.html");
    copyFileSync(single, path.join(folder, "fervolino.html"));
    const page = await world.engine.open(pathToFileURL(path.join(folder, "fervolino.html")).href);
    await waitForMain(page);
    await playChase(page);
    assert.equal(await titled(page, REWARD), 1);
    await clickText(page, "#desktop .window .caption", MAIN);
    await page.press("Control+h");
    assert.equal((await waitForBox(page)).text, menuItem("HelpItem").box);
    await page.press("Escape");
    await waitForNoBox(page);
    await exitByMenu(page);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
