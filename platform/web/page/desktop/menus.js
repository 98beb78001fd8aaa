// Menu bars and their drop-down menus, and their keys: the program's shortcuts, and the menu bar
// from F10 or Alt, with arrows, access keys, Enter and Esc; and what every menu of the page is made
// of, the system menu's too.
import { accessKey, caption, element, scale, setText } from "./dom.js";
import * as manager from "./manager.js";
import { tell } from "./program.js";

// A menu, hidden, in a window.
export function popup(parent, label) {
  const made = element("div", "menu", parent);
  made.setAttribute("role", "menu");
  made.setAttribute("aria-label", label);
  made.hidden = true;
  return made;
}

// An item of a menu, whose caption marks its access key with '&': the item, and the key.
export function item(menu, text) {
  const made = element("div", "menuitem", menu);
  made.setAttribute("role", "menuitem");
  made.tabIndex = -1;
  const key = caption(element("span", "label", made), text);
  made.addEventListener("pointerenter", () => made.focus());
  return { item: made, key };
}

// What opens a menu: a press of the pointer at once, with the focus on the title; anything else
// that activates it, as the keyboard or a screen reader's press, with the focus on the first item.
// A click that a pointer made (detail) but that came without its press, as one made before the
// program ran does, opens it as the pointer's press does. `toggle(byKeyboard)` opens it, or closes
// it when it is open.
export function opener(target, toggle) {
  let pointed = false;
  target.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    pointed = true;
    toggle(false);
  });
  target.addEventListener("click", (event) => {
    if (pointed) {
      pointed = false;
      return;
    }
    toggle(!(event.detail > 0));
  });
}

// The keys among the items of an open menu ({ item, key } each): the arrows up and down, Enter or
// Space for the focused item, and the access keys.
export function itemKeys(items, event, pick) {
  const focused = items.findIndex((choice) => choice.item === document.activeElement);
  if (event.key === "ArrowDown" || event.key === "ArrowUp") {
    const by = event.key === "ArrowDown" ? 1 : -1;
    items[(focused + by + items.length) % items.length].item.focus();
  } else if (event.key === "Enter" || event.key === " ") {
    if (focused >= 0) pick(items[focused]);
  } else {
    const choice = items.find((candidate) => candidate.key === event.key.toLowerCase());
    if (choice) pick(choice);
  }
}

// A menu title, or an item of the last title's menu, from the program's record: which window, its
// index in the window's menu, whether it is a title, its caption, its shortcut, and the letter that
// the shortcut takes with Ctrl.
export function build(record) {
  const win = manager.get(record.which);
  const index = record.index;
  const text = record.caption;
  win.menubar.hidden = false;
  if (record.title) {
    const title = element("div", "menutitle", win.menubar);
    title.setAttribute("role", "menuitem");
    title.setAttribute("aria-haspopup", "menu");
    title.setAttribute("aria-expanded", "false");
    title.tabIndex = -1;
    caption(title, text);
    const entry = { title, popup: popup(win.element, accessKey(text).text), items: [] };
    win.menus.push(entry);
    // While a menu is open, the pointer moved onto another title opens that one, as on the
    // desktop; the press that follows, a click or a tap on that title, leaves it open. A press on
    // the open menu's own title closes it.
    let switchedTo = false;
    opener(title, (byKeyboard) => {
      const switched = switchedTo;
      switchedTo = false;
      if (win.open === entry && !switched) close(win);
      else open(win, entry, byKeyboard);
    });
    title.addEventListener("pointerenter", () => {
      if (!win.open || win.open === entry) return;
      open(win, entry, false);
      switchedTo = true;
    });
    title.addEventListener("pointerleave", () => {
      switchedTo = false;
    });
    return;
  }
  const entry = win.menus[win.menus.length - 1];
  const choice = Object.assign(item(entry.popup, text), { index });
  if (record.letter) {
    setText(element("span", "shortcut", choice.item), record.shortcut);
    choice.item.setAttribute("aria-keyshortcuts", `Control+${record.letter}`);
    win.shortcuts.set(record.letter.toLowerCase(), index);
  }
  entry.items.push(choice);
  choice.item.addEventListener("click", () => choose(win, choice));
}

function open(win, entry, focusFirst) {
  close(win, true);
  win.open = entry;
  entry.title.classList.add("open");
  entry.title.setAttribute("aria-expanded", "true");
  const bar = win.element.getBoundingClientRect();
  const at = entry.title.getBoundingClientRect();
  entry.popup.style.left = (at.left - bar.left) / scale() - 1 + "px";
  entry.popup.style.top = (at.bottom - bar.top) / scale() + "px";
  entry.popup.hidden = false;
  if (focusFirst && entry.items.length) entry.items[0].item.focus();
  else entry.title.focus();
}

// The focus goes back to the window before the menu that had it goes, so that no screen reader
// hears of a focus on nothing in between.
function close(win, keepFocus) {
  const wasOpen = win.open || win.menubar.contains(document.activeElement);
  win.open = null;
  if (wasOpen && !keepFocus) manager.focusWindow(win);
  for (const entry of win.menus) {
    entry.popup.hidden = true;
    entry.title.classList.remove("open", "selected");
    entry.title.setAttribute("aria-expanded", "false");
  }
}

function choose(win, choice) {
  close(win);
  tell(win.which, "MenuItem", choice.index);
}

function selectTitle(win, entry) {
  close(win, true);
  entry.title.classList.add("selected");
  entry.title.focus();
}

export function isIn(win) {
  return Boolean(win && (win.open || win.menubar.contains(document.activeElement)));
}

// The keys of an open menu bar.
function menuKeys(win, event) {
  const titles = win.menus;
  const opened = win.open;
  const selected = titles.findIndex((entry) => entry.title === document.activeElement);
  const current = opened ? titles.indexOf(opened) : selected;
  const step = (by) => (current + by + titles.length) % titles.length;
  if (event.key === "Escape") {
    close(win);
  } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
    const next = titles[step(event.key === "ArrowLeft" ? -1 : 1)];
    if (opened) open(win, next, true);
    else selectTitle(win, next);
  } else if (!opened && (event.key === "ArrowDown" || event.key === "Enter" || event.key === " ")) {
    open(win, titles[current], true);
  } else if (opened) {
    itemKeys(opened.items, event, (choice) => choose(win, choice));
  }
  event.preventDefault();
}

// F10, or Alt alone, goes into the active window's menu bar, or out of it.
export function toggleBar() {
  const win = manager.activeWindow();
  if (!win || !win.menus.length) return false;
  if (isIn(win)) close(win);
  else selectTitle(win, win.menus[0]);
  return true;
}

// A key for the active window's menus and shortcuts: whether they took it.
export function keydown(event) {
  const win = manager.activeWindow();
  if (!win) return false;
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.length === 1) {
    // The shortcuts are the program's, not the browser's, wherever the browser lets go; each
    // works while its window is the active one.
    const letter = event.key.toLowerCase();
    if (manager.all().some((other) => other.shortcuts.has(letter))) {
      event.preventDefault();
      if (win.shortcuts.has(letter)) {
        close(win, true);
        tell(win.which, "MenuItem", win.shortcuts.get(letter));
      }
      return true;
    }
  }
  if (event.key === "F10" && !event.shiftKey && win.menus.length) {
    event.preventDefault();
    return toggleBar();
  }
  if (!isIn(win)) return false;
  menuKeys(win, event);
  return true;
}

document.addEventListener("pointerdown", (event) => {
  for (const win of manager.all())
    if (win.open && !win.menubar.contains(event.target) && !event.target.closest(".menu"))
      close(win, true);
});
