// What the program asks the page for by name: its faces and pictures, each at the address that the
// page gives it; the pictures kept once the main window is up; and text measured in a face.
// The faces that the page carries, with their measures (fonts.py), which the build puts beside
// these modules.
import faces from "./faces.json";
import { handOver } from "./handover.js";

const files = handOver.files; // name -> address

export function file(name) {
  return files[name];
}

// Whether the page has a file of this name for the program.
export function has(name) {
  return Object.prototype.hasOwnProperty.call(files, name);
}

// The page fetches the pictures that the program's other windows show and keeps them, so that
// those windows open with them at once, whatever becomes of the network, or of the worker's cache
// when a new build replaces it; then it says that it has started.
let kept = null;
export function keepPictures() {
  if (kept) return;
  kept = Object.entries(files).filter(([name]) => /\.(jpg|gif|ico|png)$/.test(name)).map(([, url]) => {
    const image = new Image();
    image.src = url;
    return image;
  });
  Promise.all(kept.map((image) => image.decode().catch(() => null))).then(() =>
    document.dispatchEvent(new CustomEvent("fervolino:started")));
}

// A face that the page carries, which its style names, loaded. A face that does not load leaves its
// text to the next face of the list.
const fontsLoading = [];
export function font(family, weight) {
  fontsLoading.push(document.fonts.load(`${weight} 16px "${family}"`).catch(() => null));
}

// Once the faces that the page carries can be drawn and measured.
export function fontsLoaded() {
  return Promise.all(fontsLoading);
}

// The width in pixels of a text in one of the faces that the page carries (its family, its size in
// pixels and its weight), for the runtime's rule of how a label wraps its words: from that face's
// own advances and kerning. The page measures so both in the browser and when the build draws its
// first frame, so that a label breaks into the same lines in both, on every system, whatever
// faces it has of its own.
export function measure(text, family, size, weight) {
  const bold = weight >= 600;
  const face = faces.find((f) => f.family === family && (f.weight >= 600) === bold);
  if (!face) throw new Error(`the page carries no face ${family} of weight ${weight}`);
  const { unitsPerEm, advances, kerning } = face.metrics;
  let units = 0;
  for (let i = 0; i < text.length; i++) {
    if (!(text[i] in advances)) throw new Error(`${face.file} has no "${text[i]}"`);
    units += advances[text[i]] + (kerning[text.slice(i, i + 2)] || 0);
  }
  return (units * size) / unitsPerEm;
}
