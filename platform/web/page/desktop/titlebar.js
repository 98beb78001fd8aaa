// A title bar with its caption: a message box's with a close box only; a window's, whose icon is
// given, with the icon, which opens the system menu, and boxes to minimise, maximise and close.
// What each does is the frame's and the system menu's.
import { element, said, setText } from "./dom.js";

function frameButton(bar, name, label) {
  const button = element("button", `framebox ${name}`, bar);
  button.type = "button";
  // As on a desktop, the frame is no stop of Tab: the keyboard has it from the system menu.
  button.tabIndex = -1;
  button.setAttribute("aria-label", label);
  button.title = label;
  return button;
}

// A title bar is part of its window, not a landmark of the page: a page of several windows would
// have several banners.
export function titleBar(parent, text, id, icon) {
  const bar = element("div", "titlebar", parent);
  const made = { bar };
  if (icon) {
    made.system = frameButton(bar, "system", said("system"));
    made.system.setAttribute("aria-haspopup", "menu");
    made.system.setAttribute("aria-expanded", "false");
    const image = element("img", "icon", made.system);
    image.src = icon;
    image.alt = "";
  }
  const name = element("span", "caption", bar);
  name.id = id;
  setText(name, text);
  if (icon) {
    made.minimize = frameButton(bar, "minimize", said("minimize"));
    made.maximize = frameButton(bar, "maximize", said("maximize"));
    made.maximize.setAttribute("aria-pressed", "false");
  }
  made.close = frameButton(bar, "close", said("close"));
  return made;
}
