// Whether the user's input reaches the program's windows, which the program says: not while a
// message box is up, nor once it has ended. Refused, the desktop and the taskbar are inert, so that
// no press, focus or screen reader reaches them; the keys, which the page hears as a whole, ask
// here. When input comes back, so does the keyboard focus, where it was.
import { handOver } from "./handover.js";

let refused = false;
let focusedBefore = null;

export function taking() {
  return !refused;
}

export function takeInput(taken) {
  if (refused === !taken) return;
  refused = !taken;
  if (refused) focusedBefore = document.activeElement;
  for (const id of ["desktop", "taskbar"]) {
    const part = document.getElementById(id);
    if (part) part.inert = refused;
  }
  if (!refused && focusedBefore && focusedBefore.isConnected) focusedBefore.focus({ preventScroll: true });
  if (!refused) focusedBefore = null;
}

// What the user did to the first frame before the program ran, which the start script kept: done
// again, in order, once the program has taken the first frame over, as if the program had been
// there all along, once it has returned to the page, as it does between any two presses. A box that
// a press put up takes what follows as it would have: the keys go to it, and a press of a window
// behind it does nothing; once a key has answered it, what follows waits until the program takes
// input again.
export function replay() {
  setTimeout(replayNow, 0);
}

function replayNow() {
  const early = handOver.early;
  while (early.length) {
    const boxUp = !taking() && document.querySelector(".box") !== null;
    // Refused with no box up, the program has ended: nothing more reaches it.
    if (!taking() && !boxUp) return;
    const done = early.shift();
    if (done.type === "click") {
      if (done.target.isConnected && !done.target.closest("[inert]")) {
        focusAsPressed(done.focus);
        press(done.target, done.detail);
      }
      continue;
    }
    // A key goes to what has the focus now, as the browser would send it; what no listener of the
    // page takes does what the browser does with it: Space and Enter press a focused button.
    const target = document.activeElement || document.body;
    const key = new KeyboardEvent(done.type, done);
    target.dispatchEvent(key);
    const presses = done.key === " " || done.key === "Enter";
    if (done.type === "keydown" && presses && !key.defaultPrevented && target.matches("button"))
      press(target, 0);
    if (boxUp && document.querySelector(".box") === null) return;
  }
  if (!early.length)
    for (const kept of document.querySelectorAll(".kept")) kept.classList.remove("kept");
}

// The focus where the browser gave it for an early press, or left it: on what was pressed, or
// nowhere for a press on the desktop itself; a press on a window but on none of its controls leaves
// the window's focus where it was, as the window's own press does.
function focusAsPressed(focus) {
  if (!focus || !focus.isConnected || focus.closest("[inert]")) return;
  if (focus === document.body || focus === document.documentElement) {
    document.activeElement?.blur();
    return;
  }
  // A window's own press, which makes it active and leaves its focus where it was, is its
  // manager's, on the pointer's way down.
  if (focus.classList.contains("window"))
    focus.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, cancelable: true }));
  else focus.focus({ preventScroll: true });
}

// A press as the user made it: a click of a pointer, counted as one (detail), or a key's or a
// screen reader's (none).
function press(target, detail) {
  target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, view: window, detail }));
}
