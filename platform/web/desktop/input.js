// Whether the user's input reaches the program's windows, which the program says: not while a
// message box is up, nor once it has ended. Refused, the desktop and the taskbar are inert, so that
// no press, focus or screen reader reaches them; the keys, which the page hears as a whole, ask
// here. When input comes back, so does the keyboard focus, where it was.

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
// again, in order, once the program has taken the first frame over, and, where the program put up a
// box meanwhile, once it takes input again; each time once the program has returned to the page,
// as it does between any two presses.
export function replay() {
  setTimeout(replayNow, 0);
}

function replayNow() {
  const early = Module.early;
  while (early && early.length && taking()) {
    const done = early.shift();
    if (done.type === "click") {
      if (done.target.isConnected) done.target.click();
    } else {
      (document.activeElement || document.body).dispatchEvent(new KeyboardEvent(done.type, done));
    }
  }
}
