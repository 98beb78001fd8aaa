// Where windows go, and the desktop's scale: the main window at the desktop's corner, or in the
// middle of a small screen; any other beside it where there is room, else over it: cascaded on a
// pointer's desktop, and on a touch screen aligned with its top and right edge, its title bar over
// the main window's, so that no sliver of the boxes behind is left beside its own to mis-tap; a
// maximised window filling the desktop; and the desktop scaled down until every window that shows
// fits the visible area both ways, each wholly in view.
import { area } from "./dom.js";
import * as manager from "./manager.js";

// The style's margin between the desktop's edge and a window, and between windows side by side,
// and a finger's target on a touch screen, in CSS pixels (fervolino.css).
const style = getComputedStyle(document.documentElement);
const margin = parseFloat(style.getPropertyValue("--margin"));
const finger = parseFloat(style.getPropertyValue("--finger"));
const cascade = 28; // how far each new window opens from the one before, as window managers do

let opened = 0; // windows opened besides the main window, for cascading
const aligned = new WeakSet(); // the windows that a touch screen put over the main window

// Whether the main window sits in the middle of the room left around it: on a touch screen, a
// phone's or a tablet's, and on any screen too small to hold another window beside it.
const touchScreen = window.matchMedia("(pointer: coarse)");
function centred(main) {
  return touchScreen.matches || manager.room().width < 2 * manager.outer(main).width + 3 * margin;
}

function placeMain(main) {
  if (!centred(main) || main.moved) {
    if (!main.moved) manager.setBounds(main, { left: margin, top: margin });
    return;
  }
  const space = manager.room();
  const size = manager.outer(main);
  manager.setBounds(main, { left: Math.max(margin, (space.width - size.width) / 2),
                          top: Math.max(margin, (space.height - size.height) / 2) });
}

function place(win) {
  const main = manager.all().find((other) => other.main);
  if (!main || main === win) {
    placeMain(win);
    return;
  }
  const from = manager.restoredBounds(main);
  const right = rightEdge(main);
  const besideFits = (step) => right + margin + step + manager.outer(win).width + margin <= manager.room().width;
  if (touchScreen.matches && !besideFits(0)) {
    aligned.add(win);
    alignOver(win, main);
    return;
  }
  const step = cascade * (opened++ % 6);
  manager.setBounds(win, { left: besideFits(step) ? right + margin + step : from.left + cascade + step,
                           top: from.top + step });
}

// A window over the main window, on a touch screen: the same top and right edge, wherever the main
// window is now; one that the user has moved stays where it was put.
function alignOver(win, main) {
  if (win.moved) return;
  manager.setBounds(win, { left: rightEdge(main) - manager.outer(win).width,
                           top: manager.restoredBounds(main).top });
}

// Where a window's frame ends on the right, as it is or would be restored.
function rightEdge(win) {
  const from = manager.restoredBounds(win);
  return from.left + manager.frameSize(win).width + from.width;
}

function fill(win) {
  const space = manager.room();
  const size = manager.frameSize(win);
  manager.setBounds(win, { left: 0, top: 0, width: Math.max(0, space.width - size.width),
                         height: Math.max(0, space.height - size.height) });
}

// Whether the page's style can scale the desktop itself, as every recent browser's can; where it
// cannot, the desktop is scaled here, by the same rule.
const styleFits = CSS.supports("scale", "tan(atan2(1px, 2px))") && "registerProperty" in CSS;

// The desktop scales down, keeping every proportion, until each window that shows fits the
// visible area both ways with a margin around it, a maximised one at the size it would be
// restored to; then every window is moved into view, and the main window into the middle of a
// small screen, and a maximised one fills the desktop again. Again whenever the screen turns,
// the browser's window is resized, or a phone's address bar comes or goes. The page's style works
// out the scale (fervolino.css) from the room that the windows need, which is measured here.
export function fit() {
  const desktop = area();
  const shown = manager.all().filter((win) => win.shown && !win.minimized);
  const need = () => {
    let width = 0;
    let height = 0;
    for (const win of shown) {
      const size = manager.frameSize(win);
      const client = manager.restoredBounds(win);
      width = Math.max(width, size.width + client.width + 2 * margin);
      height = Math.max(height, size.height + client.height + 2 * margin);
    }
    desktop.style.setProperty("--need-width", `${width}px`);
    desktop.style.setProperty("--need-height", `${height}px`);
    if (styleFits) return;
    const screen = manager.screenSize();
    const factor = Math.min(1, screen.width / (width || 1), screen.height / (height || 1));
    desktop.style.setProperty("--scale", String(factor));
    desktop.style.setProperty("--target", `${Math.ceil(finger / factor)}px`);
  };
  // A finger's target grows the title bars as the desktop shrinks, so the room is measured with the
  // title bars of a desktop at full size, and again with those that that room's scale gives.
  desktop.style.setProperty("--target", `${finger}px`);
  need();
  if (styleFits) desktop.style.removeProperty("--target");
  need();
  desktop.dataset.scale = String(new DOMMatrixReadOnly(getComputedStyle(desktop).transform).a);
  const main = shown.find((win) => win.main && !win.maximized);
  if (main) placeMain(main);
  for (const win of shown) {
    if (win.maximized) fill(win);
    else {
      if (main && aligned.has(win)) alignOver(win, main);
      manager.moveInView(win, margin);
    }
  }
}
window.addEventListener("resize", fit);
if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

manager.watch((win, what) => {
  if (what === "shown") place(win);
  if (what !== "active") fit();
});
