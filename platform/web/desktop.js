// The page as a small desktop for the program's windows: each window an element with a title
// bar, a menu bar and a client area; windows that move, come to the front, resize and close as on
// a desktop; menus, shortcuts and message boxes. The program (C++, as WebAssembly) builds the
// windows through the functions below and hears of clicks and closes through one exported
// function, with numbers only.
var Fervolino = (function () {
  "use strict";

  const Kind = { CommandButton: 0, Label: 1, PictureBox: 2, Image: 3 };
  const Event = { Click: 0, MenuItem: 1, Closed: 2, PictureFailed: 3 };
  const DefaultColour = -1;
  const cascade = 28; // how far each new window opens from the one before, as window managers do

  const windows = new Map(); // window number -> its parts
  // The files that the program asks for by name, its faces and pictures: name -> address.
  const files = Module.pageFiles || {};
  let top = 0; // the highest stacking order given so far
  let opened = 0; // windows opened besides the main window, for cascading
  let boxUp = false;
  let over = false; // the program has ended
  let active = null; // the window that takes the keyboard

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
  }

  function desktop() {
    return document.getElementById("desktop");
  }

  // The program hears of what the user did; while a box is up, and once the program has ended,
  // it hears nothing.
  function tell(which, event, index) {
    if (boxUp || over) return;
    Module._fervolino_event(which, event, index);
  }

  // Whole pixels of the desktop for a pointer event, on a desktop that may be scaled to fit.
  function scale() {
    return Number(desktop().dataset.scale || 1);
  }

  // Captions mark their access key with '&': the key is underlined and returned.
  function caption(target, text) {
    const at = text.indexOf("&");
    if (at < 0 || at === text.length - 1) {
      target.textContent = text;
      return null;
    }
    target.append(text.slice(0, at));
    element("u", null, target).textContent = text[at + 1];
    target.append(text.slice(at + 2));
    return text[at + 1].toLowerCase();
  }

  // Windows -----------------------------------------------------------------------------------

  function raise(win) {
    win.element.style.zIndex = String(++top);
    active = win;
    for (const other of windows.values()) other.element.classList.toggle("active", other === win);
  }

  function place(win) {
    const main = windows.get(0);
    const margin = 8;
    if (!main || main === win) {
      win.left = margin;
      win.top = margin;
    } else {
      // Beside the main window where there is room, else cascaded over it.
      const step = cascade * (opened++ % 6);
      const beside = main.left + main.element.offsetWidth + margin + step;
      const room = desktop().clientWidth / scale();
      win.left = beside + win.element.offsetWidth <= room ? beside : main.left + cascade + step;
      win.top = main.top + step;
    }
    win.element.style.left = win.left + "px";
    win.element.style.top = win.top + "px";
  }

  function drag(win, handle, onMove) {
    handle.addEventListener("pointerdown", (down) => {
      if (down.button !== 0 || boxUp || down.target.closest("button")) return;
      down.preventDefault();
      raise(win);
      const start = { x: down.clientX, y: down.clientY };
      const from = onMove.begin();
      handle.setPointerCapture(down.pointerId);
      const move = (event) =>
        onMove.move(from, (event.clientX - start.x) / scale(), (event.clientY - start.y) / scale());
      const stop = () => {
        handle.removeEventListener("pointermove", move);
        handle.removeEventListener("pointerup", stop);
        handle.removeEventListener("pointercancel", stop);
      };
      handle.addEventListener("pointermove", move);
      handle.addEventListener("pointerup", stop);
      handle.addEventListener("pointercancel", stop);
    });
  }

  function build(which, title, width, height) {
    // `focused`: the control that has the window's focus, now or once the window is active again.
    const win = { which, controls: new Map(), menus: [], items: [], shortcuts: new Map(), focused: -1 };
    win.element = element("section", "window", desktop());
    win.element.setAttribute("role", "dialog");
    // A window with no control to focus takes the focus itself, as a new window does.
    win.element.tabIndex = -1;
    win.element.setAttribute("aria-labelledby", `window${which}-title`);
    win.element.hidden = true;
    const bar = element("header", "titlebar", win.element);
    const icon = element("img", "icon", bar);
    icon.src = files["fervolino.ico"];
    icon.alt = "";
    const name = element("span", "caption", bar);
    name.id = `window${which}-title`;
    name.textContent = title;
    const close = element("button", "close", bar);
    close.type = "button";
    close.setAttribute("aria-label", "Fechar");
    close.title = "Fechar";
    close.addEventListener("click", () => {
      if (!boxUp && !over) closeWindow(win);
    });
    win.menubar = element("nav", "menubar", win.element);
    win.menubar.setAttribute("role", "menubar");
    win.menubar.hidden = true;
    win.client = element("div", "client", win.element);
    win.client.style.width = width + "px";
    win.client.style.height = height + "px";
    const grip = element("div", "grip", win.element);
    grip.setAttribute("aria-hidden", "true");

    drag(win, bar, {
      begin: () => ({ left: win.left, top: win.top }),
      move: (from, dx, dy) => {
        win.left = from.left + dx;
        win.top = Math.max(0, from.top + dy);
        win.element.style.left = win.left + "px";
        win.element.style.top = win.top + "px";
      },
    });
    // Resizing changes the client area and moves nothing in it.
    drag(win, grip, {
      begin: () => ({ width: win.client.offsetWidth, height: win.client.offsetHeight }),
      move: (from, dx, dy) => {
        win.client.style.width = Math.max(80, from.width + dx) + "px";
        win.client.style.height = Math.max(0, from.height + dy) + "px";
      },
    });
    // As on a desktop, a click on a window makes it the active one; a click anywhere but on one of
    // its controls leaves the window's focus where it was.
    win.element.addEventListener("pointerdown", (event) => {
      if (boxUp) return;
      raise(win);
      if (!event.target.closest("button, [role=menuitem]")) {
        event.preventDefault();
        focusWindow(win);
      }
    }, true);
    win.element.addEventListener("focusin", () => {
      if (!boxUp && active !== win) raise(win);
    });
    windows.set(which, win);
  }

  function control(which, index, kind, text, left, top, width, height, visible, family, size,
                   weight, colour, centred, picture, stretch, description) {
    const win = windows.get(which);
    let made;
    if (kind === Kind.CommandButton) {
      made = element("button", "control button", win.client);
      made.type = "button";
      made.textContent = text;
      made.addEventListener("click", () => tell(which, Event.Click, index));
      made.addEventListener("focus", () => { win.focused = index; });
    } else if (kind === Kind.Label) {
      made = element("div", "control label", win.client);
      made.textContent = text;
      // When the text is first painted, for the start-up benchmark.
      made.setAttribute("elementtiming", `window${which}-label${index}`);
      made.style.textAlign = centred ? "center" : "left";
    } else {
      made = element("div", "control picture", win.client);
      const image = element("img", null, made);
      // A picture that cannot be had is never a silent empty frame: the program hears of it.
      image.addEventListener("error", () => {
        if (windows.get(which) === win) failed(which, index);
      });
      image.src = files[picture];
      image.alt = description;
      image.draggable = false;
      if (kind === Kind.Image && stretch) image.classList.add("stretched");
    }
    Object.assign(made.style, {
      left: left + "px",
      top: top + "px",
      width: width + "px",
      height: height + "px",
      fontFamily: family,
      fontSize: size + "px",
      fontWeight: String(weight),
    });
    if (colour !== DefaultColour) {
      // The colour is 0x00BBGGRR.
      made.style.color = `rgb(${colour & 255}, ${(colour >> 8) & 255}, ${(colour >> 16) & 255})`;
    }
    made.hidden = !visible;
    win.controls.set(index, made);
  }

  // Menus -------------------------------------------------------------------------------------

  function menu(which, index, isTitle, text, shortcut) {
    const win = windows.get(which);
    win.menubar.hidden = false;
    if (isTitle) {
      const title = element("div", "menutitle", win.menubar);
      title.setAttribute("role", "menuitem");
      title.setAttribute("aria-haspopup", "menu");
      title.setAttribute("aria-expanded", "false");
      title.tabIndex = -1;
      caption(title, text);
      const popup = element("div", "menu", win.element);
      popup.setAttribute("role", "menu");
      popup.setAttribute("aria-label", text.replace("&", ""));
      popup.hidden = true;
      const entry = { title, popup, items: [] };
      win.menus.push(entry);
      let pointed = false;
      title.addEventListener("pointerdown", (event) => {
        if (boxUp || event.button !== 0) return;
        event.preventDefault();
        pointed = true;
        if (win.open === entry) closeMenus(win);
        else openMenu(win, entry, false);
      });
      // Activated otherwise than by a pointer, as by a screen reader's press: opens or closes too.
      title.addEventListener("click", () => {
        if (pointed || boxUp) {
          pointed = false;
          return;
        }
        if (win.open === entry) closeMenus(win);
        else openMenu(win, entry, true);
      });
      title.addEventListener("pointerenter", () => {
        if (win.open && win.open !== entry) openMenu(win, entry, false);
      });
      return;
    }
    const entry = win.menus[win.menus.length - 1];
    const item = element("div", "menuitem", entry.popup);
    item.setAttribute("role", "menuitem");
    item.tabIndex = -1;
    const label = element("span", "label", item);
    const key = caption(label, text);
    if (shortcut) {
      element("span", "shortcut", item).textContent = shortcut;
      item.setAttribute("aria-keyshortcuts", shortcut.replace("Ctrl", "Control"));
      const letter = shortcut.slice(-1).toLowerCase();
      win.shortcuts.set(letter, index);
    }
    const choice = { item, key, index };
    entry.items.push(choice);
    item.addEventListener("pointerenter", () => item.focus());
    item.addEventListener("click", () => choose(win, choice));
  }

  function openMenu(win, entry, focusFirst) {
    closeMenus(win, true);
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

  function closeMenus(win, keepFocus) {
    for (const entry of win.menus) {
      entry.popup.hidden = true;
      entry.title.classList.remove("open", "selected");
      entry.title.setAttribute("aria-expanded", "false");
    }
    const wasOpen = win.open || win.menubar.contains(document.activeElement);
    win.open = null;
    if (wasOpen && !keepFocus) focusWindow(win);
  }

  function choose(win, choice) {
    closeMenus(win);
    tell(win.which, Event.MenuItem, choice.index);
  }

  // The menu bar from the keyboard: F10 or Alt selects its first title; arrows, access keys,
  // Enter and Esc work in it.
  function menuKeys(win, event) {
    const titles = win.menus;
    const open = win.open;
    const selected = titles.findIndex((entry) => entry.title === document.activeElement);
    const current = open ? titles.indexOf(open) : selected;
    const step = (by) => (current + by + titles.length) % titles.length;
    if (event.key === "Escape") {
      closeMenus(win);
    } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
      const next = titles[step(event.key === "ArrowLeft" ? -1 : 1)];
      if (open) openMenu(win, next, true);
      else selectTitle(win, next);
    } else if (!open && (event.key === "ArrowDown" || event.key === "Enter" || event.key === " ")) {
      openMenu(win, titles[current], true);
    } else if (open) {
      const items = open.items;
      const focused = items.findIndex((choice) => choice.item === document.activeElement);
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        const by = event.key === "ArrowDown" ? 1 : -1;
        items[(focused + by + items.length) % items.length].item.focus();
      } else if (event.key === "Enter" || event.key === " ") {
        if (focused >= 0) choose(win, items[focused]);
      } else {
        const choice = items.find((item) => item.key === event.key.toLowerCase());
        if (choice) choose(win, choice);
      }
    }
    event.preventDefault();
  }

  function selectTitle(win, entry) {
    closeMenus(win, true);
    entry.title.classList.add("selected");
    entry.title.focus();
  }

  function inMenus(win) {
    return Boolean(win && (win.open || win.menubar.contains(document.activeElement)));
  }

  // Keyboard ----------------------------------------------------------------------------------

  let altAlone = false;

  document.addEventListener("keydown", (event) => {
    if (over) return;
    if (boxUp) return; // the box handles its own keys
    altAlone = event.key === "Alt";
    const win = active;
    if (!win) return;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.length === 1) {
      // The shortcuts are the program's, not the browser's, wherever the browser lets go.
      const letter = event.key.toLowerCase();
      const main = windows.get(0);
      const owner = [win, main].find((w) => w && w.shortcuts.has(letter));
      if (owner) {
        event.preventDefault();
        if (owner === win) {
          closeMenus(win, true);
          tell(win.which, Event.MenuItem, win.shortcuts.get(letter));
        }
        return;
      }
    }
    if (event.key === "F10" && !event.shiftKey && win.menus.length) {
      event.preventDefault();
      if (inMenus(win)) closeMenus(win);
      else selectTitle(win, win.menus[0]);
      return;
    }
    if (inMenus(win)) menuKeys(win, event);
  });

  document.addEventListener("keyup", (event) => {
    if (event.key === "Alt" && altAlone && !boxUp && !over && active && active.menus.length) {
      event.preventDefault();
      if (inMenus(active)) closeMenus(active);
      else selectTitle(active, active.menus[0]);
    }
    altAlone = false;
  });

  document.addEventListener("pointerdown", (event) => {
    for (const win of windows.values())
      if (win.open && !win.menubar.contains(event.target) && !event.target.closest(".menu"))
        closeMenus(win, true);
  });

  // The window's focus where it was, or on the window itself.
  function focusWindow(win) {
    const made = win.controls.get(win.focused);
    (made && !made.hidden ? made : win.element).focus({ preventScroll: true });
  }

  // Services ----------------------------------------------------------------------------------

  function present(which) {
    const win = windows.get(which);
    if (win.element.hidden) {
      win.element.hidden = false;
      place(win);
      fit();
    }
    raise(win);
    focusWindow(win);
    if (which === 0) keepPictures();
  }

  // Once the main window is up, the page fetches the pictures that its other windows show and
  // keeps them, so that those windows open with them at once, whatever becomes of the network, or
  // of the worker's cache when a new build replaces it; then it says that it has started.
  let kept = null;
  function keepPictures() {
    if (kept) return;
    kept = Object.entries(files).filter(([name]) => /\.(jpg|gif|ico|png)$/.test(name)).map(([, url]) => {
      const image = new Image();
      image.src = url;
      return image;
    });
    Promise.all(kept.map((image) => image.decode().catch(() => null))).then(() =>
      document.dispatchEvent(new CustomEvent("fervolino:started")));
  }

  // The program hears of a picture that could not be had; while a box is up, once it is gone.
  const failures = [];
  function failed(which, index) {
    if (over) return;
    if (boxUp) failures.push([which, index]);
    else Module._fervolino_event(which, Event.PictureFailed, index);
  }

  function visible(which, index, shown) {
    windows.get(which).controls.get(index).hidden = !shown;
  }

  // The control that has a window's focus, or -1; the program says where the focus goes.
  function focused(which) {
    return windows.get(which).focused;
  }

  function focus(which, index) {
    const win = windows.get(which);
    win.focused = index;
    if (win === active && !boxUp && !inMenus(win)) focusWindow(win);
  }

  function destroy(which) {
    const win = windows.get(which);
    if (!win) return;
    for (const entry of win.menus) entry.popup.remove();
    win.element.remove();
    windows.delete(which);
    if (active === win) {
      active = null;
      const front = [...windows.values()].sort(
        (a, b) => Number(b.element.style.zIndex) - Number(a.element.style.zIndex))[0];
      if (front) {
        raise(front);
        focusWindow(front);
      }
    }
  }

  function closeWindow(win) {
    destroy(win.which);
    if (!over) Module._fervolino_event(win.which, Event.Closed, 0);
  }

  // A box modal to every window of the program: a shield over the whole page takes every click
  // until OK, Enter, Esc or the close box dismisses it; then the focus goes back where it was.
  function box(title, text, error) {
    return new Promise((resolve) => {
      boxUp = true;
      const before = document.activeElement;
      const shield = element("div", "shield", document.body);
      const dialog = element("section", "window box active", shield);
      dialog.setAttribute("role", "alertdialog");
      dialog.setAttribute("aria-modal", "true");
      dialog.setAttribute("aria-labelledby", "box-title");
      dialog.setAttribute("aria-describedby", "box-text");
      const bar = element("header", "titlebar", dialog);
      const name = element("span", "caption", bar);
      name.id = "box-title";
      name.textContent = title;
      const close = element("button", "close", bar);
      close.type = "button";
      close.setAttribute("aria-label", "Fechar");
      close.title = "Fechar";
      const body = element("div", "boxbody", dialog);
      const message = element("p", error ? "boxtext error" : "boxtext", body);
      message.id = "box-text";
      message.textContent = text;
      const ok = element("button", "button ok", body);
      ok.type = "button";
      ok.append(document.getElementById("box-ok").content.cloneNode(true));
      const dismiss = () => {
        shield.remove();
        document.removeEventListener("keydown", keys, true);
        boxUp = false;
        if (before && before.isConnected) before.focus({ preventScroll: true });
        resolve();
        // Once the handler that put the box up has gone on.
        if (failures.length) setTimeout(() => failed(...failures.shift()), 0);
      };
      const keys = (event) => {
        if (event.key === "Enter" || event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          dismiss();
        } else if (event.key === "Tab") {
          event.preventDefault();
          (document.activeElement === ok ? close : ok).focus();
        } else if (event.ctrlKey) {
          event.preventDefault(); // nothing of the program's, nor the browser's, while it is up
        }
      };
      document.addEventListener("keydown", keys, true);
      ok.addEventListener("click", dismiss);
      close.addEventListener("click", dismiss);
      ok.focus();
    });
  }

  function ended(status) {
    over = true;
    boxUp = false;
    for (const which of [...windows.keys()]) destroy(which);
    desktop().hidden = true;
    // Never a blank page: it says how the program ended, and offers to start it again; a screen
    // reader announces it.
    const said = document.getElementById(status === 0 ? "ended-normally" : "ended-by-error");
    document.getElementById("ended").replaceChildren(said.content.cloneNode(true));
    document.title = status === 0 ? "Fervolino (encerrado)" : "Fervolino (erro)";
  }

  // Whether the page has a file of this name for the program.
  function has(name) {
    return Object.prototype.hasOwnProperty.call(files, name);
  }

  const fontsLoading = [];
  function font(family, weight, name) {
    const face = new FontFace(family, `url("${files[name]}")`, { weight: String(weight) });
    document.fonts.add(face);
    // A face that does not load leaves its text to the next face of the list.
    fontsLoading.push(face.load().catch(() => null));
  }

  // Once the faces that the page carries can be drawn and measured.
  function fontsLoaded() {
    return Promise.all(fontsLoading);
  }

  // The width of a text as it is drawn in a font ("700 16px family, ..."), for the runtime's rule
  // of how a label wraps its words.
  let measurer = null;
  function measure(text, font) {
    measurer = measurer || document.createElement("canvas").getContext("2d");
    measurer.font = font;
    return measurer.measureText(text).width;
  }

  // A desktop narrower than the main window scales down to fit, keeping every proportion.
  function fit() {
    const main = windows.get(0);
    const area = desktop();
    const room = area.parentElement.clientWidth;
    const needed = main ? main.element.offsetWidth + 16 : 0;
    const factor = needed > room ? room / needed : 1;
    area.dataset.scale = String(factor);
    area.style.transform = factor === 1 ? "" : `scale(${factor})`;
    area.style.width = factor === 1 ? "" : `${100 / factor}%`;
  }
  window.addEventListener("resize", fit);

  return {
    build, control, menu, present, visible, focused, focus, destroy, box, ended, has, font,
    fontsLoaded, measure,
  };
})();
