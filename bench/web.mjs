// The web page's weight and start against a static page that draws the same main window without
// WebAssembly (bench/web/index.html), in the same headless Chromium, alternated in one run: the
// time from navigation to the headline painted (Element Timing), on loopback and on a phone's slow
// network, where also the program's takeover and its answer to a tap at the paint, and with the
// host holding its WebAssembly back; whether any timer or animation frame
// runs while the page sits idle; and the page's Lighthouse scores.
// Usage: node bench/web.mjs SITE FONTS [RUNS]
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../platform/web/export/serve.mjs";
import { launch } from "../tests/web/engines/index.mjs";
import { audit, categories } from "../tests/web/lighthouse.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, fonts] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const runs = Number(process.argv[4] || 20);

// The headline's paint is timed on both pages by Element Timing, under this name. Neither page
// carries the attribute that asks for it, which is no attribute of HTML: the benchmark gives it to
// the headline's lines as the page is parsed, before anything paints. Runs in the page.
const HEADLINE = "headline";
const markHeadline = () => {
  new MutationObserver((changes, observer) => {
    const lines = document.querySelector(".label .lines");
    if (!lines) return;
    lines.setAttribute("elementtiming", "headline");
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
};

// The static page, with the main window's texts as the tests' fixture has them, in two of the
// faces that the page carries: its headline's and its regular one.
const texts = JSON.parse(readFileSync(path.join(here, "..", "tests", "fixtures", "texts.json"), "utf8"));
const main = texts.windows.find((win) => win.shownBy === "start");
const faces = JSON.parse(readFileSync(path.join(fonts, "faces.json"), "utf8"));
const face = (family, weight) => faces.find((f) => f.family === family && f.weight === weight).file;
const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;");
const filled = {
  CAPTION: escape(main.caption),
  MENUS: main.menu.map((menu) => `<span>${escape(menu.caption)}</span>`).join(""),
  HEADLINE: escape(main.labels.Label1.caption),
  BUTTON: escape(Object.values(main.buttons)[0]),
  NARROW_BOLD: face("Fervolino Sans Narrow", 700),
  REGULAR: face("Fervolino Sans", 400),
};
const baselineFolder = mkdtempSync(path.join(os.tmpdir(), "fervolino-baseline-"));
for (const file of ["index.html", "baseline.css"])
  writeFileSync(path.join(baselineFolder, file), readFileSync(path.join(here, "web", file), "utf8")
    .replace(/@([A-Z_]+)@/g, (whole, name) => filled[name] ?? whole));
for (const font of [filled.NARROW_BOLD, filled.REGULAR])
  copyFileSync(path.join(fonts, font), path.join(baselineFolder, font));

// Gzip bytes of the folder's files, or of those named.
function weight(folder, names = readdirSync(folder)) {
  return names.reduce((sum, file) =>
    sum + gzipSync(readFileSync(path.join(folder, file)), { level: 9 }).length, 0);
}
// What the page loads for its first paint, as the page names it: itself, its style, what it
// preloads (the faces) and its start script; and what the start script asks for after that paint,
// the page's script, the program's and its WebAssembly. The worker fetches the rest afterwards.
function startFiles(folder) {
  const page = readFileSync(path.join(folder, "index.html"), "utf8");
  const named = (pattern) => [...new Set([...page.matchAll(pattern)].map((match) => match[1]))];
  return {
    paint: ["index.html", ...named(/<(?:link rel="(?:stylesheet|preload)" href|script src)="([^"]+)"/g)],
    program: named(/data-(?:desktop|program|wasm)="([^"]+)"/g),
  };
}

// Counts the timers and animation frames that the page asks for, from its very start.
const countCalls = () => {
  window.__asked = 0;
  for (const name of ["setTimeout", "setInterval", "requestAnimationFrame"]) {
    const original = window[name].bind(window);
    window[name] = (...args) => { window.__asked++; return original(...args); };
  }
};

// When the headline was painted, from navigation (Element Timing), and the bytes on the wire
// (headers and bodies) of what had come by then. Runs in the page.
function headlinePainted(identifier) {
  return new Promise((resolve) => {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.identifier !== identifier) continue;
        const painted = entry.renderTime || entry.loadTime;
        const arrived = [...performance.getEntriesByType("navigation"),
          ...performance.getEntriesByType("resource")].filter((r) => r.responseEnd <= painted);
        resolve({ painted, bytes: arrived.reduce((sum, r) => sum + r.transferSize, 0) });
      }
    }).observe({ type: "element", buffered: true });
  });
}

async function measure(engine, url, idle) {
  const page = await engine.open(url, { width: 1024, height: 768,
    preload: idle ? [markHeadline, countCalls] : markHeadline });
  const { painted } = await page.evaluate(headlinePainted, HEADLINE);
  let asked = null;
  if (idle) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const before = await page.evaluate(() => window.__asked);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    asked = (await page.evaluate(() => window.__asked)) - before;
  }
  await page.close();
  return { painted, asked };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Visits the page and the baseline in turn, `runs` times each, alternating which goes first; the
// medians of what `visit` gives of each, for every figure that it gives.
async function alternating(runs, urls, visit) {
  const results = { fervolino: [], baseline: [] };
  for (let run = 0; run < runs; run++) {
    const order = Object.entries(urls);
    if (run % 2) order.reverse();
    for (const [name, url] of order) results[name].push(await visit(url));
  }
  const medians = (name) => Object.fromEntries(Object.keys(results[name][0])
    .map((figure) => [figure, median(results[name].map((result) => result[figure]))]));
  return { fervolino: medians("fervolino"), baseline: medians("baseline") };
}

// When the program took the first frame over, and when a tap on Ver Foto made at the first paint
// was answered by the next button on the screen, both from navigation. Runs in the page, from its
// very start.
const watchStart = () => {
  const start = (window.__start = {});
  addEventListener("pointerdown", (event) => {
    if (start.tapped !== undefined) return;
    start.tapped = event.timeStamp;
    start.target = event.target.closest("button");
  }, true);
  new MutationObserver(() => {
    if (!document.body) return;
    if (document.body.classList.contains("first-frame")) start.framed = true;
    else if (start.framed && start.taken === undefined) start.taken = performance.now();
    if (start.target && start.answering === undefined) {
      const next = [...document.querySelectorAll("#desktop .control.button")]
        .find((button) => button !== start.target && !button.hidden && button.offsetParent);
      if (!next) return;
      // Answered once the frame that shows the next button has been drawn.
      start.answering = true;
      requestAnimationFrame(() => { start.answered = performance.now(); });
    }
  }).observe(document, { childList: true, subtree: true, attributes: true });
};

// A first visit from a phone, by touch: Lighthouse's "slow 4G" network (150 ms round trip, 1.6
// Mbit/s down, 750 kbit/s up), no cache, every file gzipped as hosts send it, and a processor as
// fast as this one's or slowed `cpu` times; the time from navigation to the headline painted, the
// bytes on the wire (headers and bodies) of what had come by then, and, on the page with its first
// frame, when the program took it over and how long after a tap on Ver Foto at that paint the
// next button showed. A loaded page answers the same tap in a frame or two.
const slow4g = { latency: 150, download: 1.6e6 / 8, upload: 750e3 / 8 };
const SLOW_VISITS = 9;

async function firstVisit(engine, url, cpu) {
  const page = await engine.open(null, { width: 412, height: 823, touch: true,
    preload: [markHeadline, watchStart] });
  await page.throttle({ ...slow4g, cpu });
  await page.goto(url, { until: "parsed" });
  const visit = await page.evaluate(headlinePainted, HEADLINE);
  if (await page.evaluate(() => window.__start.framed === true)) {
    await page.tap(...(await page.evaluate(() => {
      const box = document.querySelector("#desktop .control.button:not([hidden])").getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    })));
    const start = await page.waitFor(() => window.__start.answered !== undefined && window.__start.taken !== undefined
      && { taken: window.__start.taken, answer: window.__start.answered - window.__start.tapped },
    { timeout: 30000, what: "the program's answer to the tap" });
    Object.assign(visit, start);
  }
  await page.close();
  return visit;
}

// With the host holding the WebAssembly back for 2 s: when the headline painted, and when the
// program took the first frame over, from navigation.
const HOLD = 2000;
async function heldVisit(engine, url) {
  const page = await engine.open(url, { width: 1024, height: 768, preload: markHeadline });
  const { painted } = await page.evaluate(headlinePainted, HEADLINE);
  await page.waitFor(() => !document.body.classList.contains("first-frame"), { timeout: 4 * HOLD });
  const started = await page.evaluate(() => performance.now());
  await page.close();
  return { painted, started };
}

const program = await serve(site);
const wasm = readdirSync(site).find((name) => name.endsWith(".wasm"));
const holding = await serve(site, { held: { [wasm]: () => new Promise((resolve) => setTimeout(resolve, HOLD)) } });
const baseline = await serve(baselineFolder);
const zippedProgram = await serve(site, { gzip: true });
const zippedBaseline = await serve(baselineFolder, { gzip: true });
const engine = await launch("chromium");
try {
  const loopback = await alternating(runs, { fervolino: program.url, baseline: baseline.url },
    async (url) => ({ painted: (await measure(engine, url, false)).painted }));
  const idle = (await measure(engine, program.url, true)).asked;
  const [f, b] = [loopback.fervolino.painted, loopback.baseline.painted];
  console.log(`${runs} runs each, alternating, in ${engine.version}`);
  console.log(`navigation to the main window painted (median): fervolino ${f.toFixed(1)} ms, ` +
    `baseline ${b.toFixed(1)} ms, ratio ${(f / b).toFixed(2)}`);
  const start = startFiles(site);
  console.log(`page weight, gzip: for the first paint, fervolino ${(weight(site, start.paint) / 1000).toFixed(1)} KB, ` +
    `baseline ${(weight(baselineFolder) / 1000).toFixed(1)} KB; the program after it ` +
    `${(weight(site, start.program) / 1000).toFixed(1)} KB; the whole folder ${(weight(site) / 1000).toFixed(1)} KB`);
  console.log(`idle for 2 s: ${idle} timers or animation frames asked for`);

  for (const cpu of [1, 4]) {
    const slow = await alternating(SLOW_VISITS,
      { fervolino: zippedProgram.url, baseline: zippedBaseline.url }, (url) => firstVisit(engine, url, cpu));
    const [sf, sb] = [slow.fervolino.painted, slow.baseline.painted];
    const [wf, wb] = [slow.fervolino.bytes / 1000, slow.baseline.bytes / 1000];
    console.log(`first visit by touch on slow 4G, the processor ${cpu === 1 ? "as is" : `slowed ${cpu} times`}, ` +
      `gzip, no cache (median of ${SLOW_VISITS} each, alternating): the headline painted: ` +
      `fervolino ${sf.toFixed(0)} ms, baseline ${sb.toFixed(0)} ms, ratio ${(sf / sb).toFixed(2)}; ` +
      `on the wire before it: fervolino ${wf.toFixed(1)} KB, baseline ${wb.toFixed(1)} KB; ` +
      `the program took over at ${slow.fervolino.taken.toFixed(0)} ms, and a tap at the paint was answered ` +
      `${slow.fervolino.answer.toFixed(0)} ms after it`);
  }
  const held = [];
  for (let visit = 0; visit < 5; visit++) held.push(await heldVisit(engine, holding.url));
  console.log(`the WebAssembly held back ${HOLD} ms (median of 5): the headline painted at ` +
    `${median(held.map((visit) => visit.painted)).toFixed(0)} ms, the program started by ` +
    `${median(held.map((visit) => visit.started)).toFixed(0)} ms`);
  // Lighthouse, on the folder as served with its security headers.
  for (const preset of ["mobile", "desktop"]) {
    const { scores, version } = await audit(program.url, preset);
    console.log(`Lighthouse ${version}, ${preset}: ` + categories.map((c) => `${c} ${scores[c]}`).join(", "));
  }
} finally {
  await engine.close();
  await program.stop();
  await holding.stop();
  await baseline.stop();
  await zippedProgram.stop();
  await zippedBaseline.stop();
  rmSync(baselineFolder, { recursive: true, force: true });
}
