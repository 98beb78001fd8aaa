// The page hears every key once, and offers it to what may take it, in this order: a message box
// that is up; then, while the program takes input, moving or sizing a window and its system menu,
// the active window's menus and shortcuts, and the taskbar. The first that takes a key has it.
// Alt pressed and let go alone goes into the menu bar, or out of it.
import * as boxes from "./boxes.js";
import { taking } from "./input.js";
import * as menus from "./menus.js";
import * as system from "./system.js";
import * as taskbar from "./taskbar.js";

const order = [boxes.keydown, system.keydown, menus.keydown, taskbar.keydown];

let altAlone = false;

document.addEventListener("keydown", (event) => {
  // Any key that comes while Alt is down makes it a chord, Alt+Space among them.
  altAlone = event.key === "Alt";
  for (const keydown of taking() ? order : order.slice(0, 1)) {
    if (keydown(event)) {
      event.stopPropagation();
      return;
    }
  }
}, true);

document.addEventListener("keyup", (event) => {
  const alone = altAlone && event.key === "Alt";
  altAlone = false;
  if (alone && taking() && menus.toggleBar()) event.preventDefault();
});
