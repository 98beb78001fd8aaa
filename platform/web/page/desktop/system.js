// Each window's system menu, from its title bar's icon or Alt+Space: Restaurar, Mover, Tamanho,
// Minimizar, Maximizar and Fechar, each greyed where it does not apply; and moving and sizing by
// the keyboard, with the arrows, Enter to keep and Esc to take back.
import { said } from "./dom.js";
import * as manager from "./manager.js";
import { item, itemKeys, opener, popup } from "./menus.js";

const step = 8; // the desktop's pixels that an arrow moves or sizes a window by
const entries = [
  { name: "menu-restore", applies: (win) => win.maximized, act: (win) => manager.restore(win) },
  { name: "menu-move", applies: (win) => !win.maximized, act: (win) => startKeys(win, "move") },
  { name: "menu-size", applies: (win) => !win.maximized, act: (win) => startKeys(win, "size") },
  { name: "menu-minimize", applies: () => true, act: (win) => manager.minimize(win) },
  { name: "menu-maximize", applies: (win) => !win.maximized, act: (win) => manager.maximize(win) },
  { name: "menu-close", applies: () => true, act: (win) => manager.close(win) },
];

let open = null; // { win, popup, items } of the menu that is open
let keys = null; // { win, mode, from } while the arrows move or size a window

export function build(win) {
  const menu = popup(win.element, said("system"));
  menu.classList.add("system-menu");
  const items = entries.map((entry) => {
    const choice = Object.assign(item(menu, said(entry.name)), { entry });
    choice.item.addEventListener("click", () => choose(win, entry));
    return choice;
  });
  win.system = { popup: menu, items };
  opener(win.title.system, (byKeyboard) => {
    if (open && open.win === win) close(true);
    else show(win, byKeyboard);
  });
}

function show(win, byKeyboard) {
  close(false);
  const menu = win.system;
  for (const choice of menu.items) {
    const applies = choice.entry.applies(win);
    choice.item.classList.toggle("disabled", !applies);
    choice.item.setAttribute("aria-disabled", String(!applies));
  }
  menu.popup.style.left = "0px";
  menu.popup.style.top = win.bar.offsetHeight + "px";
  menu.popup.hidden = false;
  win.title.system.setAttribute("aria-expanded", "true");
  open = { win, popup: menu.popup, items: menu.items };
  const first = menu.items.find((choice) => choice.entry.applies(win));
  (byKeyboard && first ? first.item : menu.popup.querySelector(".menuitem")).focus();
}

// The focus goes back to the window before the menu that had it goes.
function close(focusBack) {
  if (!open) return;
  const { win, popup } = open;
  open = null;
  if (focusBack) manager.focusWindow(win);
  popup.hidden = true;
  win.title.system.setAttribute("aria-expanded", "false");
}

function choose(win, entry) {
  if (!entry.applies(win)) return;
  close(true);
  entry.act(win);
}

function startKeys(win, mode) {
  keys = { win, mode, from: Object.assign({}, win.bounds) };
  win.element.classList.add(mode === "move" ? "moving" : "sizing");
}

function endKeys(keep) {
  const win = keys.win;
  win.element.classList.remove("moving", "sizing");
  if (!keep) manager.setBounds(win, keys.from);
  keys = null;
}

const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// A key for moving or sizing, for Alt+Space, or for an open system menu: whether it took it.
export function keydown(event) {
  if (keys) {
    event.preventDefault();
    if (arrows[event.key]) {
      const by = arrows[event.key];
      const bounds = keys.win.bounds;
      if (keys.mode === "move")
        manager.moveTo(keys.win, bounds.left + by[0] * step, bounds.top + by[1] * step);
      else manager.sizeTo(keys.win, bounds.width + by[0] * step, bounds.height + by[1] * step);
    } else if (event.key === "Enter" || event.key === "Escape") endKeys(event.key === "Enter");
    return true;
  }
  if (event.altKey && !event.ctrlKey && (event.key === " " || event.code === "Space")) {
    const win = manager.activeWindow();
    if (!win) return false;
    event.preventDefault();
    if (open) close(true);
    else show(win, true);
    return true;
  }
  if (!open) return false;
  event.preventDefault();
  if (event.key === "Escape" || event.key === "Tab" || event.key === "Alt") {
    close(true);
    return true;
  }
  const win = open.win;
  itemKeys(open.items.filter((choice) => choice.entry.applies(win)), event,
           (choice) => choose(win, choice.entry));
  return true;
}

// A press anywhere else closes the menu, and ends moving or sizing where the window is.
document.addEventListener("pointerdown", (event) => {
  if (open && !open.popup.contains(event.target) && !open.win.title.system.contains(event.target))
    close(false);
  if (keys) endKeys(true);
}, true);

// A window that goes takes its menu, and its moving or sizing, with it.
manager.watch((win, what) => {
  if (open && open.win === win && (what === "minimized" || what === "destroyed")) close(false);
  if (keys && keys.win === win && what === "destroyed") keys = null;
});
