// Chromium and Firefox, headless, through puppeteer-core: Chromium over the DevTools protocol,
// Firefox over WebDriver BiDi. Debian's browsers; nothing is downloaded.
import { existsSync } from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { chord, collectProblems, until } from "./index.mjs";
import { startXvfb } from "./xvfb.mjs";

// A browser by its environment variable, else the first of its commands on the PATH.
export function findBrowser(name) {
  const variable = name === "firefox" ? "FIREFOX" : "CHROMIUM";
  if (process.env[variable]) return process.env[variable];
  const commands = name === "firefox" ? ["firefox-esr", "firefox"] : ["chromium", "chromium-browser"];
  for (const command of commands) {
    const found = process.env.PATH.split(path.delimiter).map((folder) => path.join(folder, command))
      .find((candidate) => existsSync(candidate));
    if (found) return found;
  }
  throw new Error(`none of ${commands.join(", ")} is on the PATH`);
}

// Headless, and none of the browser's own traffic, which this machine's closed network refuses.
export function chromiumFlags() {
  const flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-dev-shm-usage"];
  // Chromium refuses to start as root with its sandbox on; a user's browser keeps it.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return flags;
}

// Options: screenReader (Firefox on the accessibility bus), wasm (false: Firefox with
// javascript.options.wasm off, which runs no WebAssembly), forcedDark (Chromium on a system in
// dark mode, darkening every page that does not say it is drawn in its own colours, as its "auto
// dark mode" for web contents does; without the system's dark mode, it would darken every page).
export async function launchPuppeteer(name, { screenReader = false, wasm = true, forcedDark = false } = {}) {
  const firefox = name === "firefox";
  const options = { executablePath: findBrowser(name), headless: true, timeout: 30000 };
  let xvfb = null;
  if (firefox) {
    options.browser = "firefox";
    // No update checks, telemetry or other traffic of the browser's own.
    options.extraPrefsFirefox = { "network.captive-portal-service.enabled": false,
      "app.update.enabled": false, "datareporting.policy.dataSubmissionEnabled": false };
    if (!wasm) options.extraPrefsFirefox["javascript.options.wasm"] = false;
    if (screenReader) {
      // On the accessibility bus, which only a browser with a display is on.
      xvfb = await startXvfb();
      options.headless = false;
      options.env = { ...process.env, DISPLAY: xvfb.display, WAYLAND_DISPLAY: "", GNOME_ACCESSIBILITY: "1" };
    }
  } else {
    options.args = chromiumFlags();
    if (forcedDark) options.args.push("--force-dark-mode", "--enable-features=WebContentsForceDark");
  }
  let browser;
  try {
    browser = await puppeteer.launch(options);
  } catch (error) {
    xvfb?.stop();
    throw error;
  }
  const version = await browser.version();
  return {
    name,
    version,
    can: { accessibility: !firefox, bus: firefox && screenReader, touch: !firefox, deviceScale: true,
      heap: !firefox, preload: true, installability: !firefox, parsed: true, forcedDark: !firefox },
    async open(url, settings = {}) {
      // Each page in a profile of its own, so that no worker or cache of one test reaches the next;
      // or in the browser's own profile, which is not a private one.
      const context = settings.ownProfile === false ? null : await browser.createBrowserContext();
      const page = context ? await context.newPage() : await browser.newPage();
      const wrapped = new PuppeteerPage(page, context, settings);
      await wrapped.configure(settings);
      if (url) await wrapped.goto(url);
      return wrapped;
    },
    async close() {
      await browser.close();
      xvfb?.stop();
    },
  };
}

class PuppeteerPage {
  constructor(page, context, settings = {}) {
    this.page = page;
    this.context = context;
    this.settings = settings;
    this.heard = [];
  }

  async configure({ width = 1024, height = 768, scale = 1, touch = false, preload = null } = {}) {
    const page = this.page;
    page.on("console", (message) => {
      if (message.type() === "error") this.heard.push(`console: ${message.text()}`);
    });
    page.on("pageerror", (error) => this.heard.push(`page error: ${error.message}`));
    page.on("request", (request) => {
      const asked = new URL(request.url());
      if (this.origin && asked.origin !== this.origin && !["data:", "blob:"].includes(asked.protocol))
        this.heard.push(`fetched from elsewhere: ${request.url()}`);
    });
    await page.evaluateOnNewDocument(() => { window.__fervolinoHearsConsole = true; });
    await page.evaluateOnNewDocument(collectProblems);
    for (const script of [preload].flat()) if (script) await page.evaluateOnNewDocument(script);
    await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  }

  // The screen turned, or the browser's window resized: the page's viewport, as it was otherwise.
  async resize(width, height) {
    await this.page.setViewport({ ...this.page.viewport(), width, height });
  }

  async goto(url, { until = "load" } = {}) {
    this.origin = new URL(url).origin;
    await this.page.goto(url, { waitUntil: until === "parsed" ? "domcontentloaded" : "load" });
  }

  async reload() {
    await this.page.reload({ waitUntil: "load" });
  }

  async openBeside(url) {
    const beside = new PuppeteerPage(await this.page.browserContext().newPage(), null, this.settings);
    await beside.configure(this.settings);
    await beside.goto(url);
    return beside;
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  waitFor(fn, { timeout = 10000, what = fn.name || "the page" } = {}, ...args) {
    return until(() => this.page.evaluate(fn, ...args).catch(() => false),
      { timeout, what });
  }

  click(x, y) {
    return this.page.mouse.click(x, y);
  }

  move(x, y) {
    return this.page.mouse.move(x, y);
  }

  doubleClick(x, y) {
    return this.page.mouse.click(x, y, { count: 2 });
  }

  async drag(x, y, dx, dy) {
    const mouse = this.page.mouse;
    await mouse.move(x, y);
    await mouse.down();
    await mouse.move(x + dx / 2, y + dy / 2);
    await mouse.move(x + dx, y + dy);
    await mouse.up();
  }

  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }

  async doubleTap(x, y) {
    await this.page.touchscreen.tap(x, y);
    await this.page.touchscreen.tap(x, y);
  }

  async press(keys) {
    const pressed = chord(keys).map((key) => (key === "Space" ? " " : key));
    const keyboard = this.page.keyboard;
    for (const key of pressed.slice(0, -1)) await keyboard.down(key);
    await keyboard.press(pressed[pressed.length - 1]);
    for (const key of pressed.slice(0, -1).reverse()) await keyboard.up(key);
  }

  keyDown(key) {
    return this.page.keyboard.down(key === "Space" ? " " : key);
  }

  keyUp(key) {
    return this.page.keyboard.up(key === "Space" ? " " : key);
  }

  async screenshot() {
    return Buffer.from(await this.page.screenshot());
  }

  // A first visit over a slow network: no cache, and the network's round trip and bandwidth
  // (latency in ms, download and upload in bytes a second).
  async throttle({ latency, download, upload, cpu = 1 }) {
    await this.page.emulateNetworkConditions({ latency, download, upload });
    await this.page.emulateCPUThrottling(cpu);
  }

  async problems() {
    const inside = await this.page.evaluate(() => window.__fervolinoProblems || []).catch(() => []);
    return [...this.heard, ...inside];
  }

  async cdp(method, params = {}) {
    const session = await this.page.createCDPSession();
    try {
      return await session.send(method, params);
    } finally {
      await session.detach();
    }
  }

  async close() {
    await (this.context || this.page).close();
  }
}
