// What the program asks the page for by name: its faces and pictures, each at the address that the
// page gives it; the pictures kept once the main window is up; and text measured in a face.

// name -> address
const files = Module.pageFiles || {};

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

// The width of a text as it is drawn in a font ("700 16px family, ..."), for the runtime's rule
// of how a label wraps its words.
let measurer = null;
export function measure(text, font) {
  measurer = measurer || document.createElement("canvas").getContext("2d");
  measurer.font = font;
  return measurer.measureText(text).width;
}
