// WebKit, the engine of Safari: WebKitGTK's WebDriver server with its MiniBrowser, on a private
// X server, driven through selenium-webdriver as a plain W3C WebDriver client. Each page is a
// WebDriver session of its own, so each starts with a fresh, ephemeral profile.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import net from "node:net";
import { Builder, Key } from "selenium-webdriver";
import { chord, collectProblems, sleep, until } from "./index.mjs";
import { privateSession } from "../bus.mjs";
import { startXvfb } from "./xvfb.mjs";

const DRIVER = process.env.WEBKIT_WEBDRIVER || "/usr/bin/WebKitWebDriver";
const MINIBROWSER = process.env.WEBKIT_MINIBROWSER
  || ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"]
    .find((path) => existsSync(path));

const keys = {
  Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Space: " ", F10: Key.F10, Alt: Key.ALT,
  Control: Key.CONTROL, Shift: Key.SHIFT, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Now and then MiniBrowser does not start when a session asks for it, and the session never comes:
// such a session is given up after this long, and asked for again of a driver started afresh, up
// to this many times in all.
const SESSION_SECONDS = 15;
const SESSION_ATTEMPTS = 4;

// The driver's own limits are five minutes for a page to load and half a minute for a script,
// longer than a test may take: a page or script that hangs then fails at its own step, named.
const LIMITS = { pageLoad: 30000, script: 15000 };

// A WebKitWebDriver server, in a process group of its own with the browsers that it starts.
async function startDriver(env) {
  const port = await freePort();
  // One session at a time: a page that a failed test left open gives way to the next.
  const server = spawn(DRIVER, [`--port=${port}`, "--replace-on-new-session"],
    { stdio: "ignore", detached: true, env });
  const stop = () => {
    try {
      process.kill(-server.pid, "SIGKILL");
    } catch {
      // gone already
    }
  };
  const address = `http://127.0.0.1:${port}`;
  try {
    await until(() => fetch(`${address}/status`).then((r) => r.ok, () => false),
      { timeout: 10000, what: "WebKitWebDriver" });
  } catch (error) {
    stop();
    throw error;
  }
  return { address, stop };
}

export async function launchWebDriver({ screenReader = false } = {}) {
  if (!MINIBROWSER) throw new Error("WebKitGTK's MiniBrowser is not installed (webkit2gtk-driver)");
  const xvfb = await startXvfb();
  // The browser joins a session bus of the tests' own, which starts no desktop portal: the screen
  // reader's, already named in this process's environment, or one of its own.
  const bus = screenReader ? null : await privateSession();
  const env = { ...process.env, DISPLAY: xvfb.display, WAYLAND_DISPLAY: "",
    ...(screenReader ? { GNOME_ACCESSIBILITY: "1" } : bus.env) };
  const drivers = [];
  const stop = () => {
    for (const driver of drivers) driver.stop();
    bus?.stop();
    xvfb.stop();
  };
  try {
    drivers.push(await startDriver(env));
  } catch (error) {
    bus?.stop();
    xvfb.stop();
    throw error;
  }
  const session = async () => {
    for (let attempt = 1; ; attempt++) {
      const asked = new Builder().usingServer(drivers[drivers.length - 1].address).withCapabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
        timeouts: LIMITS,
      }).build();
      const started = await Promise.race([asked, sleep(SESSION_SECONDS * 1000).then(() => null)]);
      if (started) return started;
      asked.catch(() => {});
      if (attempt === SESSION_ATTEMPTS)
        throw new Error(`MiniBrowser did not start in ${SESSION_SECONDS} s, ${SESSION_ATTEMPTS} times`);
      // The pages of the driver before stay with it.
      console.error(`# WebKit: MiniBrowser did not start in ${SESSION_SECONDS} s; asked again of a new driver`);
      drivers.push(await startDriver(env));
    }
  };
  let version = "WebKitGTK";
  try {
    const first = await session();
    version = `WebKitGTK ${(await first.getCapabilities()).get("browserVersion")}`;
    await first.quit();
  } catch (error) {
    stop();
    throw error;
  }
  return {
    name: "webkit",
    version,
    can: { accessibility: false, bus: screenReader, touch: false, deviceScale: false, heap: false,
      preload: false, installability: false, parsed: false, forcedDark: false },
    async open(url, { width = 1024, height = 768, scale = 1, touch = false, preload = null } = {}) {
      if (scale !== 1 || touch || preload) throw new Error("WebKit's driver cannot do that");
      const page = new WebDriverPage(await session());
      await page.resize(width, height);
      if (url) await page.goto(url);
      return page;
    },
    async close() {
      stop();
    },
  };
}

// Every script that runs in the page first makes sure that the page's problems are heard, since
// WebDriver classic cannot add a listener before the page's own scripts run.
const prelude = `(${collectProblems})();`;

class WebDriverPage {
  // A page is a window of a session, which may have another page beside it: each call goes to its
  // own window.
  constructor(driver, handle = null) {
    this.driver = driver;
    this.handle = handle;
    for (const name of ["resize", "goto", "reload", "evaluate", "click", "drag", "press", "keyDown",
      "keyUp", "screenshot", "problems"]) {
      const call = this[name].bind(this);
      this[name] = async (...args) => {
        await this.toMyWindow();
        return call(...args);
      };
    }
  }

  async toMyWindow() {
    if (this.handle === null) {
      this.handle = await this.driver.getWindowHandle();
      return;
    }
    // The session's window may be one that was closed.
    const current = await this.driver.getWindowHandle().catch(() => null);
    if (current !== this.handle) await this.driver.switchTo().window(this.handle);
  }

  async openBeside(url) {
    await this.toMyWindow();
    await this.driver.switchTo().newWindow("tab");
    const beside = new WebDriverPage(this.driver, await this.driver.getWindowHandle());
    beside.beside = true;
    await beside.goto(url);
    return beside;
  }

  // The viewport, not the window, takes the size asked for.
  async resize(width, height) {
    const window = this.driver.manage().window();
    await window.setRect({ width, height });
    const [innerWidth, innerHeight] = await this.driver.executeScript("return [innerWidth, innerHeight]");
    if (innerWidth !== width || innerHeight !== height)
      await window.setRect({ width: 2 * width - innerWidth, height: 2 * height - innerHeight });
  }

  // WebDriver classic waits for the page and all that it loads, whatever is asked.
  async goto(url) {
    await this.loaded(this.driver.get(url), url);
  }

  async reload() {
    await this.loaded(this.driver.navigate().refresh(), "the page again");
  }

  async loaded(load, what) {
    try {
      await load;
    } catch (error) {
      if (error.name !== "TimeoutError") throw error;
      throw new Error(`WebKit did not finish loading ${what} in ${LIMITS.pageLoad / 1000} s`);
    }
    await this.evaluate(() => true);
  }

  async evaluate(fn, ...args) {
    try {
      return await this.driver.executeScript(`${prelude}\nreturn (${fn}).apply(null, arguments);`, ...args);
    } catch (error) {
      if (error.name !== "ScriptTimeoutError") throw error;
      throw new Error(`WebKit did not finish a script in ${LIMITS.script / 1000} s: ${String(fn).slice(0, 60)}`);
    }
  }

  waitFor(fn, { timeout = 10000, what = fn.name || "the page" } = {}, ...args) {
    return until(() => this.evaluate(fn, ...args).catch(() => false),
      { timeout, what });
  }

  pointer() {
    return this.driver.actions({ async: true });
  }

  async click(x, y) {
    await this.pointer().move({ x: Math.round(x), y: Math.round(y), duration: 0 }).press().release().perform();
  }

  async move(x, y) {
    await this.pointer().move({ x: Math.round(x), y: Math.round(y), duration: 0 }).perform();
  }

  async doubleClick(x, y) {
    await this.pointer().move({ x: Math.round(x), y: Math.round(y), duration: 0 })
      .press().release().press().release().perform();
  }

  async drag(x, y, dx, dy) {
    const [x0, y0] = [Math.round(x), Math.round(y)];
    await this.pointer().move({ x: x0, y: y0, duration: 0 }).press()
      .move({ x: Math.round(x + dx / 2), y: Math.round(y + dy / 2), duration: 30 })
      .move({ x: Math.round(x + dx), y: Math.round(y + dy), duration: 30 }).release().perform();
  }

  tap() {
    throw new Error("WebKit's driver has no touch input");
  }

  doubleTap() {
    throw new Error("WebKit's driver has no touch input");
  }

  async press(combo) {
    const pressed = chord(combo).map((key) => keys[key] ?? key);
    const last = pressed[pressed.length - 1];
    let actions = this.driver.actions({ async: true });
    for (const key of pressed.slice(0, -1)) actions = actions.keyDown(key);
    actions = actions.keyDown(last).keyUp(last);
    for (const key of pressed.slice(0, -1).reverse()) actions = actions.keyUp(key);
    await actions.perform();
    await sleep(10);
  }

  async keyDown(key) {
    await this.driver.actions({ async: true }).keyDown(keys[key] ?? key).perform();
  }

  async keyUp(key) {
    await this.driver.actions({ async: true }).keyUp(keys[key] ?? key).perform();
    await sleep(10);
  }

  async screenshot() {
    return Buffer.from(await this.driver.takeScreenshot(), "base64");
  }

  async problems() {
    return this.driver.executeScript("return window.__fervolinoProblems || []").catch(() => []);
  }

  async close() {
    if (this.beside) {
      await this.toMyWindow();
      await this.driver.close();
    } else {
      await this.driver.quit();
    }
  }
}
