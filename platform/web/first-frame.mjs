// Draws the page's first frame at build time: the main window as the program first shows it, and
// the taskbar with its button, made by the program's own code. The program, built for node, starts
// over the page's own script in a document of the page (node-dom.mjs), exactly as it starts in a
// browser, until it has shown its main window; then what the script made and shows is written out,
// each element marked to be taken over by the program in the browser (data-frame), its style, which no
// page under the strictest policy may carry inline, as a rule of the page's style sheet, and the
// control that has the focus marked to have it. Where the window goes and the desktop's scale are
// the page's style's for the first frame (fervolino.css), from the main window's size, given here.
// Usage: node first-frame.mjs PAGE DESKTOP-SCRIPT PROGRAM FACES OUTPUT
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import vm from "node:vm";
import { makeDocument } from "./node-dom.mjs";

const [page, script, program, facesFile, output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node first-frame.mjs PAGE DESKTOP-SCRIPT PROGRAM FACES OUTPUT");
  process.exit(2);
}

const html = readFileSync(page, "utf8");
const globals = makeDocument(html, JSON.parse(readFileSync(facesFile, "utf8")));
const document = globals.document;
Object.assign(globalThis, globals);
globalThis.window = globalThis;
// The files that the program asks for by name, each by the name that the page's folder gives it
// (site.py renames them all, these among them).
const start = document.querySelector("script[data-files]");
globalThis.Module = { pageFiles: Object.fromEntries(start.getAttribute("data-files").split(/\s+/)
  .filter(Boolean).map((name) => [name, name])) };
vm.runInThisContext(readFileSync(script, "utf8"), { filename: script });

// Once the program has shown its main window, and has done all that goes with it.
const shown = new Promise((resolve) => {
  const present = window.Fervolino.present;
  window.Fervolino.present = (which) => {
    present(which);
    setTimeout(resolve, 0);
  };
});
createRequire(import.meta.url)(path.resolve(program));
await shown;

// What the style places itself, for the first frame: the window's place and the desktop's scale.
const placed = new Map([["section", ["left", "top"]]]);
const rules = [];
let count = 0;
const marked = (element) => {
  element.setAttribute("data-frame", String(count));
  const style = element.style.entries().filter(([name]) =>
    !(element.parentElement?.id === "desktop" && placed.get(element.localName)?.includes(name)));
  // Important, as an element's own style is over every rule of the sheet.
  if (style.length)
    rules.push(`[data-frame="${count}"] { ${style.map(([name, value]) => `${name}: ${value} !important;`).join(" ")} }`);
  count++;
  element.children.forEach(marked);
};
const main = document.getElementById("desktop").children[0];
// The taskbar, in its landmark.
const taskbar = document.getElementById("taskbar").parentElement;
// What does not show is not carried, and the program makes it anew; but for the menus, from which
// the start script learns the keys that the program takes, to keep them for it.
for (const hidden of [...main.querySelectorAll("[hidden]"), ...taskbar.querySelectorAll("[hidden]")])
  if (!hidden.matches(`[role="menu"]`)) hidden.remove();
marked(main);
marked(taskbar);
if (main.contains(document.activeElement)) document.activeElement.setAttribute("autofocus", "");
const client = main.querySelector(".client");
const attributes = (element) => [...element.attributes.entries()];
writeFileSync(output, JSON.stringify({
  desktop: main.serialize(attributes),
  taskbar: taskbar.serialize(attributes),
  style: [
    "/* The first frame (first-frame.mjs): the main window as the program first shows it. */",
    `body.first-frame #desktop { --main-width: ${client.style.width}; --main-height: ${client.style.height}; }`,
    ...rules,
  ].join("\n") + "\n",
}, null, 1) + "\n");
process.exit(0);
