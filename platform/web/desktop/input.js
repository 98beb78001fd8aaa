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
