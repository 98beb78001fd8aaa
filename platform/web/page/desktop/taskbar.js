// The taskbar along the bottom of the page, the page's own, which takes its room from the desktop:
// a button for each open window, with its icon and caption, pressed for the active one, that
// restores its window, or minimises it when it is the active one; and, once the window that is
// the program's finale has opened, the offer to pass the joke on. The arrows go from button to
// button; Tab comes to the pressed one.
import { element, fromFrame, said, setText } from "./dom.js";
import * as manager from "./manager.js";
import { fit } from "./placement.js";
import { offer } from "./share.js";

// The taskbar is a landmark of the page of its own, beside the desktop, its main part, so that a
// screen reader's landmarks reach both. The landmark carries its name, which the toolbar in it
// would only say again.
const landmark = element("nav", null, document.body);
landmark.setAttribute("aria-label", said("taskbar"));
const bar = element("div", null, landmark);
bar.id = "taskbar";
bar.setAttribute("role", "toolbar");
// Empty until a window shows, but in the first frame.
bar.hidden = !fromFrame(bar);
const tasks = element("div", "tasks", bar);
const buttons = new Map(); // window number -> its button
let offered = false;

function button(win) {
  const made = element("button", "task", tasks);
  made.type = "button";
  const icon = element("img", "icon", made);
  icon.src = win.icon;
  icon.alt = "";
  setText(element("span", "task-caption", made), win.caption);
  made.addEventListener("click", () => {
    if (win === manager.activeWindow() && !win.minimized) manager.minimize(win);
    else manager.present(win);
  });
  return made;
}

function update(changed, what) {
  if (what === "destroyed") {
    buttons.get(changed.which)?.remove();
    buttons.delete(changed.which);
  }
  const active = manager.activeWindow();
  for (const win of manager.all()) {
    if (!win.shown) continue;
    if (!buttons.has(win.which)) buttons.set(win.which, button(win));
    buttons.get(win.which).setAttribute("aria-pressed", String(win === active && !win.minimized));
  }
  if (what === "shown" && changed.finale && !offered) {
    offered = true;
    offer(bar);
  }
  const all = [...bar.querySelectorAll("button")];
  const pressed = all.find((made) => made.getAttribute("aria-pressed") === "true");
  for (const made of all) made.tabIndex = made === (pressed || all[0]) ? 0 : -1;
  // A window minimised with none left to take the keyboard leaves it on its button.
  if (what === "minimized" && !active) buttons.get(changed.which).focus();
  const shown = buttons.size > 0;
  if (shown === bar.hidden) {
    bar.hidden = !shown;
    document.body.classList.toggle("tasks", shown);
    fit();
  }
}
manager.watch(update);

// The arrows on the taskbar: whether they were for it.
export function keydown(event) {
  if (!bar.contains(event.target) || (event.key !== "ArrowLeft" && event.key !== "ArrowRight"))
    return false;
  event.preventDefault();
  const all = [...bar.querySelectorAll("button")];
  const at = all.indexOf(document.activeElement);
  const next = all[(at + (event.key === "ArrowLeft" ? -1 : 1) + all.length) % all.length];
  for (const made of all) made.tabIndex = made === next ? 0 : -1;
  next.focus();
  return true;
}
