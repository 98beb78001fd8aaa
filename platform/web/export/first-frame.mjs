// Draws the page's first frame at build time: the main window as the program first shows it, and
// the taskbar with its button, made by the program's own code. The program, built for node, starts
// over the page's own script in a document of the page (Debian's jsdom), exactly as it starts in a
// browser, until it has shown its main window; then what the script made and shows is written out,
// each element marked to be taken over by the program in the browser (data-frame), its style, which
// no page under the strictest policy may carry inline, as a rule of the page's style sheet, and the
// control that has the focus marked to have it. Where the window goes and the desktop's scale are
// the page's style's for the first frame (fervolino.css), from the main window's size, given here.
// Usage: node first-frame.mjs PAGE STYLE DESKTOP-SCRIPT PROGRAM OUTPUT
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [page, style, script, program, output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node first-frame.mjs PAGE STYLE DESKTOP-SCRIPT PROGRAM OUTPUT");
  process.exit(2);
}

const require = createRequire(import.meta.url);
const { JSDOM } = require("jsdom");
const dom = new JSDOM(readFileSync(page, "utf8"), { runScripts: "outside-only" });
const { window } = dom;
const { document } = window;
// The page's style, whose lengths the page's script reads.
document.head.append(Object.assign(document.createElement("style"),
  { textContent: readFileSync(style, "utf8") }));
// What a browser has and a document without layout lacks. Nothing is laid out here, since the
// page's style places the first frame: the desktop is never scaled, no query of the screen holds,
// and the faces, which the page's script measures from their own tables, are there.
Object.assign(window, {
  matchMedia: () => ({ matches: false, addEventListener() {} }),
  CSS: { supports: () => true, registerProperty() {} },
  DOMMatrixReadOnly: class { a = 1; },
});
window.HTMLImageElement.prototype.decode = () => Promise.resolve();
Object.defineProperty(document, "fonts", {
  value: { load: () => Promise.resolve([]), ready: Promise.resolve(), status: "loaded" },
});
// The files that the program asks for by name, each by the name that the page's folder gives it
// (site.py renames them all, these among them).
const start = document.querySelector("script[data-files]");
window.fervolinoHandOver = { early: [], taken: false,
  files: Object.fromEntries(start.getAttribute("data-files").split(/\s+/).filter(Boolean)
    .map((name) => [name, name])) };
window.eval(readFileSync(script, "utf8"));
// The program calls into the page's script from node's own globals.
globalThis.Fervolino = window.Fervolino;

// Once the program has shown its main window, and has done all that goes with it.
const shown = new Promise((resolve) => {
  const present = window.Fervolino.present;
  window.Fervolino.present = (which) => {
    present(which);
    setTimeout(resolve, 0);
  };
});
require(path.resolve(program));
await shown;

// What the style places itself, for the first frame: the window's place and the desktop's scale.
const placed = new Map([["div", ["left", "top"]]]);
const rules = [];
let count = 0;
// Each element keeps what it carries but its style, which goes to the sheet.
const marked = (element) => {
  element.setAttribute("data-frame", String(count));
  const style = [];
  for (let i = 0; i < element.style.length; i++) {
    const name = element.style[i];
    if (!(element.parentElement?.id === "desktop" && placed.get(element.localName)?.includes(name)))
      style.push([name, element.style.getPropertyValue(name)]);
  }
  element.removeAttribute("style");
  // Important, as an element's own style is over every rule of the sheet.
  if (style.length)
    rules.push(`[data-frame="${count}"] { ${style.map(([name, value]) => `${name}: ${value} !important;`).join(" ")} }`);
  count++;
  [...element.children].forEach(marked);
};
const main = document.getElementById("desktop").children[0];
// The taskbar, in its landmark.
const taskbar = document.getElementById("taskbar").parentElement;
// What does not show is not carried, and the program makes it anew; but for the menus, from which
// the start script learns the keys that the program takes, to keep them for it.
for (const hidden of [...main.querySelectorAll("[hidden]"), ...taskbar.querySelectorAll("[hidden]")])
  if (!hidden.matches(`[role="menu"]`)) hidden.remove();
const client = main.querySelector(".client");
const size = { width: client.style.width, height: client.style.height };
marked(main);
marked(taskbar);
if (main.contains(document.activeElement)) document.activeElement.setAttribute("autofocus", "");
writeFileSync(output, JSON.stringify({
  desktop: main.outerHTML,
  taskbar: taskbar.outerHTML,
  style: [
    "/* The first frame (first-frame.mjs): the main window as the program first shows it. */",
    `body.first-frame #desktop { --main-width: ${size.width}; --main-height: ${size.height}; }`,
    ...rules,
  ].join("\n") + "\n",
}, null, 1) + "\n");
process.exit(0);
