// Menu bars and their drop-down menus, and the keyboard: the program's shortcuts, and the menu bar
// from F10 or Alt, with arrows, access keys, Enter and Esc.
Desktop.menus = (function () {
  "use strict";
  const element = Desktop.element;
  const scale = Desktop.scale;

  // A menu, hidden, in a window.
  function popup(parent, label) {
    const made = element("div", "menu", parent);
    made.setAttribute("role", "menu");
    made.setAttribute("aria-label", label);
    made.hidden = true;
    return made;
  }

  // An item of a menu, whose caption marks its access key with '&': the item, and the key.
  function item(menu, text) {
    const made = element("div", "menuitem", menu);
    made.setAttribute("role", "menuitem");
    made.tabIndex = -1;
    const key = Desktop.caption(element("span", "label", made), text);
    made.addEventListener("pointerenter", () => made.focus());
    return { item: made, key };
  }

  // What opens a menu: a press of the pointer at once, with the focus on the title; anything
  // else that activates it, as the keyboard or a screen reader's press, with the focus on the
  // first item. `toggle(byKeyboard)` opens it, or closes it when it is open.
  function opener(target, toggle) {
    let pointed = false;
    target.addEventListener("pointerdown", (event) => {
      if (!Desktop.bridge.taking() || event.button !== 0) return;
      event.preventDefault();
      pointed = true;
      toggle(false);
    });
    target.addEventListener("click", () => {
      if (pointed || !Desktop.bridge.taking()) {
        pointed = false;
        return;
      }
      toggle(true);
    });
  }

  // The keys among the items of an open menu ({ item, key } each): the arrows up and down, Enter
  // or Space for the focused item, and the access keys.
  function itemKeys(items, event, pick) {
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

  // A menu title, or an item of the last title's menu, from the program's record: which window,
  // its index in the window's menu, whether it is a title, its caption and its shortcut.
  function build(record) {
    const win = Desktop.frame.get(record.which);
    const index = record.index;
    const text = record.caption;
    const shortcut = record.shortcut;
    win.menubar.hidden = false;
    if (record.title) {
      const title = element("div", "menutitle", win.menubar);
      title.setAttribute("role", "menuitem");
      title.setAttribute("aria-haspopup", "menu");
      title.setAttribute("aria-expanded", "false");
      title.tabIndex = -1;
      Desktop.caption(title, text);
      const entry = { title, popup: popup(win.element, text.replace("&", "")), items: [] };
      win.menus.push(entry);
      opener(title, (byKeyboard) => {
        if (win.open === entry) close(win);
        else open(win, entry, byKeyboard);
      });
      title.addEventListener("pointerenter", () => {
        if (win.open && win.open !== entry) open(win, entry, false);
      });
      return;
    }
    const entry = win.menus[win.menus.length - 1];
    const choice = Object.assign(item(entry.popup, text), { index });
    if (shortcut) {
      element("span", "shortcut", choice.item).textContent = shortcut;
      choice.item.setAttribute("aria-keyshortcuts", shortcut.replace("Ctrl", "Control"));
      win.shortcuts.set(shortcut.slice(-1).toLowerCase(), index);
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

  function close(win, keepFocus) {
    for (const entry of win.menus) {
      entry.popup.hidden = true;
      entry.title.classList.remove("open", "selected");
      entry.title.setAttribute("aria-expanded", "false");
    }
    const wasOpen = win.open || win.menubar.contains(document.activeElement);
    win.open = null;
    if (wasOpen && !keepFocus) Desktop.frame.focusWindow(win);
  }

  function choose(win, choice) {
    close(win);
    Desktop.bridge.tell(win.which, "MenuItem", choice.index);
  }

  function selectTitle(win, entry) {
    close(win, true);
    entry.title.classList.add("selected");
    entry.title.focus();
  }

  function isIn(win) {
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

  let altAlone = false;

  document.addEventListener("keydown", (event) => {
    // While the program takes no input, a box that is up handles its own keys.
    if (!Desktop.bridge.taking()) return;
    altAlone = event.key === "Alt";
    const win = Desktop.frame.active();
    if (!win) return;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.length === 1) {
      // The shortcuts are the program's, not the browser's, wherever the browser lets go; each
      // works while its window is the active one.
      const letter = event.key.toLowerCase();
      if (Desktop.frame.all().some((other) => other.shortcuts.has(letter))) {
        event.preventDefault();
        if (win.shortcuts.has(letter)) {
          close(win, true);
          Desktop.bridge.tell(win.which, "MenuItem", win.shortcuts.get(letter));
        }
        return;
      }
    }
    if (event.key === "F10" && !event.shiftKey && win.menus.length) {
      event.preventDefault();
      if (isIn(win)) close(win);
      else selectTitle(win, win.menus[0]);
      return;
    }
    if (isIn(win)) menuKeys(win, event);
  });

  document.addEventListener("keyup", (event) => {
    const win = Desktop.frame.active();
    if (event.key === "Alt" && altAlone && Desktop.bridge.taking() && win && win.menus.length) {
      event.preventDefault();
      if (isIn(win)) close(win);
      else selectTitle(win, win.menus[0]);
    }
    altAlone = false;
  });

  document.addEventListener("pointerdown", (event) => {
    for (const win of Desktop.frame.all())
      if (win.open && !win.menubar.contains(event.target) && !event.target.closest(".menu"))
        close(win, true);
  });

  return { build, isIn, popup, item, opener, itemKeys };
})();
