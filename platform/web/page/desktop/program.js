// The page's one way into the program: it tells the program what the user did and what became of
// the page, with numbers only (boundary.js, which the build writes from the C++, names them).
// While the program waits in a box it cannot be entered, so what becomes of the page meanwhile is
// held until the program takes input again.
import { Event } from "./boundary.js";
import { taking } from "./input.js";

const held = [];
let over = false;

// The user did something to a control, a menu item or a window; only what input reaches comes
// here.
export function tell(which, event, index) {
  Module._fervolino_event(which, Event[event], index);
}

// Something became of the page, such as a picture that could not be had.
export function report(which, event, index) {
  if (over) return;
  if (!taking()) held.push([which, event, index]);
  else tell(which, event, index);
}

// Once the handler that put a box up has gone on, what was held while it was up.
export function resumed() {
  if (held.length) setTimeout(() => report(...held.shift()), 0);
}

export function end() {
  over = true;
  held.length = 0;
}

// Who the program is, as it says itself: its title, and the name of its icon among its files.
export const identity = { title: "", icon: "" };
