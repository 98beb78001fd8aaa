// The window manager: each window an element with a title bar, a menu bar and a client area, that
// comes to the front, is placed, moves, resizes and closes as on a desktop, on a desktop that
// scales down until every window that shows fits the screen both ways. A window's geometry is its
// bounds (the left and top of its frame, the width and height of its client area), and only
// setBounds() changes them.
Desktop.frame = (function () {
  "use strict";
  const element = Desktop.element;
  const area = Desktop.area;
  const scale = Desktop.scale;

  const margin = 8; // between the desktop's edge and a window, and between windows side by side
  const cascade = 28; // how far each new window opens from the one before, as window managers do
  const grip = 40; // how much of a title bar stays on the screen, to take hold of it again

  const windows = new Map(); // window number -> its parts
  let top = 0; // the highest stacking order given so far
  let opened = 0; // windows opened besides the main window, for cascading
  let active = null; // the window that takes the keyboard

  // The visible area, in CSS pixels.
  function screenSize() {
    const screen = area().parentElement;
    return { width: screen.clientWidth, height: screen.clientHeight };
  }

  // The room that the desktop gives its windows, in its own pixels.
  function room() {
    const screen = screenSize();
    return { width: screen.width / scale(), height: screen.height / scale() };
  }

  // A window's frame, title bar and borders included, in the desktop's pixels.
  function outer(win) {
    return { width: win.element.offsetWidth, height: win.element.offsetHeight };
  }

  // Moves a window wholly into the room where it fits there, with a margin to the edges.
  function inView(win) {
    const space = room();
    const size = outer(win);
    const left = Math.min(win.bounds.left, space.width - size.width - margin);
    const top = Math.min(win.bounds.top, space.height - size.height - margin);
    setBounds(win, { left: Math.max(margin, left), top: Math.max(margin, top) });
  }

  // Sets a window's bounds, and keeps enough of its title bar on the screen to take hold of it.
  function setBounds(win, bounds) {
    const next = Object.assign({}, win.bounds, bounds);
    const frameWidth = win.element.offsetWidth - win.client.offsetWidth + next.width;
    const space = room();
    next.left = Math.min(Math.max(next.left, grip - frameWidth), Math.max(0, space.width - grip));
    next.top = Math.min(Math.max(next.top, 0), Math.max(0, space.height - win.bar.offsetHeight));
    win.bounds = next;
    win.element.style.left = next.left + "px";
    win.element.style.top = next.top + "px";
    win.client.style.width = next.width + "px";
    win.client.style.height = next.height + "px";
  }

  // A title bar: the icon (when given), the caption and a close box.
  function titleBar(parent, text, id, icon) {
    const bar = element("header", "titlebar", parent);
    if (icon) {
      const image = element("img", "icon", bar);
      image.src = icon;
      image.alt = "";
    }
    const name = element("span", "caption", bar);
    name.id = id;
    name.textContent = text;
    const close = element("button", "close", bar);
    close.type = "button";
    close.setAttribute("aria-label", "Fechar");
    close.title = "Fechar";
    return { bar, close };
  }

  function raise(win) {
    win.element.style.zIndex = String(++top);
    active = win;
    for (const other of windows.values()) other.element.classList.toggle("active", other === win);
  }

  // Whether the main window sits in the middle of the room left around it: on a touch screen, a
  // phone's or a tablet's, and on any screen too small to hold another window beside it.
  const touchScreen = window.matchMedia("(pointer: coarse)");
  function centred(main) {
    return touchScreen.matches || room().width < 2 * outer(main).width + 3 * margin;
  }

  function placeMain(main) {
    if (!centred(main) || main.moved) {
      if (!main.moved) setBounds(main, { left: margin, top: margin });
      return;
    }
    const space = room();
    const size = outer(main);
    setBounds(main, { left: Math.max(margin, (space.width - size.width) / 2),
                      top: Math.max(margin, (space.height - size.height) / 2) });
  }

  // The main window at the desktop's corner, or in the middle of a small screen; any other beside
  // it where there is room, else cascaded over it; each wholly in view.
  function place(win) {
    const main = [...windows.values()].find((other) => other.main);
    if (!main || main === win) {
      placeMain(win);
      return;
    }
    const step = cascade * (opened++ % 6);
    const beside = main.bounds.left + outer(main).width + margin + step;
    const fits = beside + outer(win).width + margin <= room().width;
    setBounds(win, { left: fits ? beside : main.bounds.left + cascade + step, top: main.bounds.top + step });
  }

  // A drag from a handle of the window, in the desktop's pixels.
  function drag(win, handle, onMove) {
    handle.addEventListener("pointerdown", (down) => {
      if (down.button !== 0 || !Desktop.bridge.taking() || down.target.closest("button")) return;
      down.preventDefault();
      raise(win);
      const start = { x: down.clientX, y: down.clientY };
      const from = Object.assign({}, win.bounds);
      handle.setPointerCapture(down.pointerId);
      const move = (event) =>
        onMove(from, (event.clientX - start.x) / scale(), (event.clientY - start.y) / scale());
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

  // A window, hidden, from the program's record of it: which, caption, width and height of its
  // client area, and whether it is the main window.
  function build(record) {
    const which = record.which;
    // `focused`: the control that has the window's focus, now or once the window is active again.
    const win = {
      which, main: record.main, controls: new Map(), menus: [], shortcuts: new Map(), focused: -1,
      bounds: { left: 0, top: 0, width: record.width, height: record.height },
    };
    win.element = element("section", "window", area());
    win.element.setAttribute("role", "dialog");
    // A window with no control to focus takes the focus itself, as a new window does.
    win.element.tabIndex = -1;
    win.element.setAttribute("aria-labelledby", `window${which}-title`);
    win.element.hidden = true;
    const title = titleBar(win.element, record.caption, `window${which}-title`,
                           Desktop.media.file("fervolino.ico"));
    win.bar = title.bar;
    title.close.addEventListener("click", () => close(win));
    win.menubar = element("nav", "menubar", win.element);
    win.menubar.setAttribute("role", "menubar");
    win.menubar.hidden = true;
    win.client = element("div", "client", win.element);
    const corner = element("div", "grip", win.element);
    corner.setAttribute("aria-hidden", "true");
    setBounds(win, {});

    drag(win, win.bar, (from, dx, dy) => {
      win.moved = true;
      setBounds(win, { left: from.left + dx, top: from.top + dy });
    });
    // Resizing changes the client area and moves nothing in it.
    drag(win, corner, (from, dx, dy) =>
      setBounds(win, { width: Math.max(80, from.width + dx), height: Math.max(0, from.height + dy) }));
    // As on a desktop, a click on a window makes it the active one; a click anywhere but on one of
    // its controls leaves the window's focus where it was.
    win.element.addEventListener("pointerdown", (event) => {
      if (!Desktop.bridge.taking()) return;
      raise(win);
      if (!event.target.closest("button, [role=menuitem]")) {
        event.preventDefault();
        focusWindow(win);
      }
    }, true);
    win.element.addEventListener("focusin", () => {
      if (Desktop.bridge.taking() && active !== win) raise(win);
    });
    windows.set(which, win);
    return win;
  }

  // The window's focus where it was, or on the window itself.
  function focusWindow(win) {
    const made = win.controls.get(win.focused);
    (made && !made.hidden ? made : win.element).focus({ preventScroll: true });
  }

  // Makes a window visible, in front and active; the first time, in its place.
  function present(win) {
    if (win.element.hidden) {
      win.element.hidden = false;
      place(win);
      fit();
    }
    raise(win);
    focusWindow(win);
  }

  function destroy(which) {
    const win = windows.get(which);
    if (!win) return;
    win.element.remove();
    windows.delete(which);
    fit();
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

  // The user's close: the window goes, and the program hears of it.
  function close(win) {
    if (!Desktop.bridge.taking()) return;
    destroy(win.which);
    Desktop.bridge.tell(win.which, "Closed", 0);
  }

  // The desktop scales down, keeping every proportion, until each window that shows fits the
  // visible area both ways with a margin around it; then every window is moved into view, and the
  // main window into the middle of a small screen. Again whenever the screen turns, the browser's
  // window is resized, or a phone's address bar comes or goes.
  function fit() {
    const desktop = area();
    const screen = screenSize();
    const shown = [...windows.values()].filter((win) => !win.element.hidden);
    let factor = 1;
    // A finger's target grows the title bars as the desktop shrinks, so the scale is found again
    // once with the title bars that it gives.
    for (let round = 0; round < 2; round++) {
      desktop.style.setProperty("--target", `${Math.ceil(24 / factor)}px`);
      factor = 1;
      for (const win of shown) {
        const size = outer(win);
        factor = Math.min(factor, screen.width / (size.width + 2 * margin),
                          screen.height / (size.height + 2 * margin));
      }
    }
    desktop.style.setProperty("--target", `${Math.ceil(24 / factor)}px`);
    desktop.dataset.scale = String(factor);
    desktop.style.transform = factor === 1 ? "" : `scale(${factor})`;
    desktop.style.width = factor === 1 ? "" : `${100 / factor}%`;
    desktop.style.height = factor === 1 ? "" : `${100 / factor}%`;
    const main = shown.find((win) => win.main);
    if (main) placeMain(main);
    for (const win of shown) inView(win);
  }
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  return {
    titleBar, build, present, destroy, focusWindow, raise,
    get: (which) => windows.get(which),
    active: () => active,
    all: () => [...windows.values()],
  };
})();
