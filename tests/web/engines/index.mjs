// The one layer through which the web tests drive a browser, whatever its engine: Chromium and
// Firefox through puppeteer-core, WebKit through a W3C WebDriver client. The tests are written once
// against it; FERVOLINO_ENGINE (chromium, firefox or webkit) says which engine runs them.
//
// An engine:
//   name, version                      which engine, and its browser's version
//   can.{accessibility,bus,touch,deviceScale,heap,preload,installability,parsed,forcedDark}
//                                      what its driver can do; `cannot(what)` says why not
//   open(url, options) -> page         a fresh page, in a private profile of its own;
//                                      options: width, height, scale, touch, preload (a
//                                      function, or a list of them, run before the page's own
//                                      scripts), ownProfile (false: the browser's own, not
//                                      private, profile)
//   close()
// A page:
//   goto(url, { until }), reload(), close()
//                                      until: "load" (the page and all it loads), or
//                                      "parsed" (the page itself, where the driver can tell)
//   openBeside(url) -> page             another page in the same profile, as a second tab
//   evaluate(fn, ...args)              runs fn in the page and returns its (awaited) value
//   waitFor(fn, { timeout, what }, ...args)
//                                      until fn in the page returns something truthy; what:
//                                      what it waits for, which its failure names
//   resize(width, height)              the viewport, as when a phone turns
//   click(x, y), doubleClick(x, y), drag(x, y, dx, dy), tap(x, y), doubleTap(x, y)
//   press(keys)                        "Enter", "F10", "Control+s": a chord, keys in order
//   keyDown(key), keyUp(key)           one key pressed, or let go
//   screenshot()                       the viewport as PNG bytes
//   problems()                         console errors, page errors and security policy
//                                      violations so far, and requests to anywhere but the page's
//                                      origin where the driver hears them (elsewhere the page's
//                                      policy refuses them, and says so)
//   cdp(method, params)                Chromium's DevTools protocol, where can.accessibility
//   throttle({ latency, download, upload, cpu })
//                                      no cache, a slow network and a CPU slowed this many
//                                      times (Chromium)
import { launchPuppeteer } from "./puppeteer.mjs";
import { launchWebDriver } from "./webdriver.mjs";

export const engineName = process.env.FERVOLINO_ENGINE || "chromium";

const reasons = {
  accessibility: "only Chromium's driver reads the accessibility tree (DevTools protocol)",
  bus: "this engine's browser is not on the Linux accessibility bus here (Chromium's tree is read "
    + "through the DevTools protocol instead)",
  touch: "this engine's driver has no touch input",
  deviceScale: "this engine's driver cannot set the device's pixel ratio",
  heap: "only Chromium's driver forces a garbage collection and reads the JS heap",
  preload: "WebDriver classic cannot run a script before the page's own",
  installability: "only Chromium's driver asks whether a page is installable",
  parsed: "WebDriver classic waits for a page's load, which a late face holds up",
  forcedDark: "only Chromium darkens a page by itself (its auto dark mode)",
};

// Options: screenReader, the browser on the Linux accessibility bus of the session that the
// environment names (Firefox, WebKit); wasm: false, a browser that runs no WebAssembly (Firefox);
// forcedDark: the browser darkening pages by itself (Chromium).
export async function launch(name = engineName, options = {}) {
  const engine = name === "webkit" ? await launchWebDriver(options) : await launchPuppeteer(name, options);
  engine.cannot = (what) => (engine.can[what] ? false : `${engine.name}: ${reasons[what]}`);
  return engine;
}

// Collects, inside a page, what the driver cannot hear by itself. Runs in the page.
export function collectProblems() {
  if (window.__fervolinoProblems) return;
  const problems = (window.__fervolinoProblems = []);
  document.addEventListener("securitypolicyviolation", (event) =>
    problems.push(`security policy: ${event.violatedDirective} refused ${event.blockedURI || "inline"}`));
  if (window.__fervolinoHearsConsole) return;
  addEventListener("error", (event) => problems.push(`page error: ${event.message}`));
  addEventListener("unhandledrejection", (event) => problems.push(`page error: ${event.reason}`));
  const error = console.error;
  console.error = (...parts) => {
    problems.push(`console: ${parts.join(" ")}`);
    error.apply(console, parts);
  };
}

// The keys of a chord, "Control+s", in the order in which they go down.
export function chord(keys) {
  return keys === "+" ? ["+"] : keys.split("+");
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls `check` (which runs in the node process) until it returns something truthy.
export async function until(check, { timeout = 10000, every = 50, what = "a condition" } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(every);
  }
}
