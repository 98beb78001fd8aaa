// The window manager: each window an element with a title bar, a menu bar and a client area, that
// comes to the front, is placed, moves, resizes, minimises, maximises and closes as on a desktop,
// on a desktop that scales down until every window that shows fits the screen both ways. A
// window's geometry is its bounds (the left and top of its frame, the width and height of its
// client area), and only setBounds() changes them.
Desktop.frame = (function () {
  "use strict";
  const element = Desktop.element;
  const area = Desktop.area;
  const scale = Desktop.scale;
  const said = Desktop.said;

  const margin = 8; // between the desktop's edge and a window, and between windows side by side
  const cascade = 28; // how far each new window opens from the one before, as window managers do
  const grip = 40; // how much of a title bar stays on the screen, to take hold of it again
  const doublePress = { time: 500, distance: 16 }; // a double-click or double-tap on a title bar

  const windows = new Map(); // window number -> its parts
  const watchers = []; // told whenever a window shows, goes, changes its state or becomes active
  let top = 0; // the highest stacking order given so far
  let opened = 0; // windows opened besides the main window, for cascading
  let active = null; // the window that takes the keyboard

  function changed(win) {
    for (const watcher of watchers) watcher(win);
  }

  // The visible area of the desktop, in CSS pixels.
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

  // What the frame adds to the client area each way.
  function frameSize(win) {
    return { width: win.element.offsetWidth - win.client.offsetWidth,
             height: win.element.offsetHeight - win.client.offsetHeight };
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
    const frameWidth = frameSize(win).width + next.width;
    const space = room();
    next.left = Math.min(Math.max(next.left, grip - frameWidth), Math.max(0, space.width - grip));
    next.top = Math.min(Math.max(next.top, 0), Math.max(0, space.height - win.bar.offsetHeight));
    win.bounds = next;
    win.element.style.left = next.left + "px";
    win.element.style.top = next.top + "px";
    win.client.style.width = next.width + "px";
    win.client.style.height = next.height + "px";
  }

  function frameButton(bar, name, label) {
    const button = element("button", `framebox ${name}`, bar);
    button.type = "button";
    // As on a desktop, the frame is no stop of Tab: the keyboard has it from the system menu.
    button.tabIndex = -1;
    button.setAttribute("aria-label", label);
    button.title = label;
    return button;
  }

  // A title bar with its caption: a box's with a close box only; a window's, whose icon is given,
  // with the icon, which opens the system menu, and boxes to minimise, maximise and close.
  function titleBar(parent, text, id, icon) {
    const bar = element("header", "titlebar", parent);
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
    name.textContent = text;
    if (icon) {
      made.minimize = frameButton(bar, "minimize", said("minimize"));
      made.maximize = frameButton(bar, "maximize", said("maximize"));
    }
    made.close = frameButton(bar, "close", said("close"));
    return made;
  }

  function raise(win) {
    win.element.style.zIndex = String(++top);
    active = win;
    for (const other of windows.values()) other.element.classList.toggle("active", other === win);
    changed(win);
  }

  // The front window of those that show, or null.
  function front() {
    return [...windows.values()].filter((win) => !win.element.hidden && !win.minimized)
      .sort((a, b) => Number(b.element.style.zIndex) - Number(a.element.style.zIndex))[0] || null;
  }

  // The window in front becomes the active one, with its focus; with none, none is.
  function activateFront() {
    const next = front();
    if (next) {
      raise(next);
      focusWindow(next);
    } else {
      active = null;
      for (const other of windows.values()) other.element.classList.remove("active");
    }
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
    const from = main.maximized ? main.normal : main.bounds;
    const beside = from.left + frameSize(main).width + from.width + margin + step;
    const fits = beside + outer(win).width + margin <= room().width;
    setBounds(win, { left: fits ? beside : from.left + cascade + step, top: from.top + step });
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

  // A second press on the title bar soon after the first, and near it, maximises or restores the
  // window, and starts no drag.
  function onDoublePress(win) {
    let last = null;
    win.bar.addEventListener("pointerdown", (down) => {
      if (down.button !== 0 || !Desktop.bridge.taking() || down.target.closest("button")) return;
      const near = last && down.timeStamp - last.time < doublePress.time
        && Math.hypot(down.clientX - last.x, down.clientY - last.y) < doublePress.distance;
      if (!near) {
        last = { time: down.timeStamp, x: down.clientX, y: down.clientY };
        return;
      }
      last = null;
      down.preventDefault();
      down.stopImmediatePropagation();
      if (win.maximized) restore(win);
      else maximize(win);
    });
  }

  // A window, hidden, from the program's record of it: which, caption, width and height of its
  // client area, whether it is the main window, and whether its opening is the program's finale.
  function build(record) {
    const which = record.which;
    // `focused`: the control that has the window's focus, now or once the window is active again.
    const win = {
      which, main: record.main, finale: record.finale, caption: record.caption,
      controls: new Map(), menus: [], shortcuts: new Map(), focused: -1,
      bounds: { left: 0, top: 0, width: record.width, height: record.height },
      minimized: false, maximized: false, normal: null,
    };
    win.element = element("section", "window", area());
    win.element.setAttribute("role", "dialog");
    // A window with no control to focus takes the focus itself, as a new window does.
    win.element.tabIndex = -1;
    win.element.setAttribute("aria-labelledby", `window${which}-title`);
    win.element.hidden = true;
    win.icon = Desktop.media.file("fervolino.ico");
    win.title = titleBar(win.element, record.caption, `window${which}-title`, win.icon);
    win.bar = win.title.bar;
    const taken = (act) => () => {
      if (Desktop.bridge.taking()) act(win);
    };
    win.title.close.addEventListener("click", () => close(win));
    win.title.minimize.addEventListener("click", taken(minimize));
    win.title.maximize.addEventListener("click", taken((w) => (w.maximized ? restore(w) : maximize(w))));
    win.menubar = element("nav", "menubar", win.element);
    win.menubar.setAttribute("role", "menubar");
    win.menubar.hidden = true;
    win.client = element("div", "client", win.element);
    const corner = element("div", "grip", win.element);
    corner.setAttribute("aria-hidden", "true");
    setBounds(win, {});

    onDoublePress(win);
    drag(win, win.bar, (from, dx, dy) => {
      if (win.maximized) return;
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
    if (win.minimized) unminimize(win);
    raise(win);
    focusWindow(win);
  }

  // The window goes to the taskbar, and the one in front of those left becomes the active one.
  function minimize(win) {
    if (win.minimized) return;
    win.minimized = true;
    win.element.classList.add("minimized");
    if (active === win) activateFront();
    changed(win);
  }

  function unminimize(win) {
    win.minimized = false;
    win.element.classList.remove("minimized");
    fit();
  }

  // The window fills the desktop, in its own frame; what it had is kept to restore it.
  function maximize(win) {
    if (win.maximized) return;
    win.normal = Object.assign({}, win.bounds);
    win.maximized = true;
    win.element.classList.add("maximized");
    fill(win);
    setLabel(win);
    fit();
  }

  function fill(win) {
    const space = room();
    const frame = frameSize(win);
    setBounds(win, { left: 0, top: 0, width: Math.max(0, space.width - frame.width),
                     height: Math.max(0, space.height - frame.height) });
  }

  // A minimised window shows again as it was, in front; a maximised one gets its bounds back.
  function restore(win) {
    if (win.minimized) {
      unminimize(win);
      raise(win);
      focusWindow(win);
      return;
    }
    if (!win.maximized) return;
    win.maximized = false;
    win.element.classList.remove("maximized");
    setBounds(win, win.normal);
    setLabel(win);
    fit();
  }

  function setLabel(win) {
    const label = said(win.maximized ? "restore" : "maximize");
    win.title.maximize.setAttribute("aria-label", label);
    win.title.maximize.title = label;
    changed(win);
  }

  function destroy(which) {
    const win = windows.get(which);
    if (!win) return;
    win.element.remove();
    windows.delete(which);
    fit();
    if (active === win) activateFront();
    changed(win);
  }

  // The user's close: the window goes, and the program hears of it.
  function close(win) {
    if (!Desktop.bridge.taking()) return;
    destroy(win.which);
    Desktop.bridge.tell(win.which, "Closed", 0);
  }

  // The desktop scales down, keeping every proportion, until each window that shows fits the
  // visible area both ways with a margin around it, a maximised one at the size it would be
  // restored to; then every window is moved into view, and the main window into the middle of a
  // small screen, and a maximised one fills the desktop again. Again whenever the screen turns,
  // the browser's window is resized, or a phone's address bar comes or goes.
  function fit() {
    const desktop = area();
    const screen = screenSize();
    const shown = [...windows.values()].filter((win) => !win.element.hidden && !win.minimized);
    let factor = 1;
    // A finger's target grows the title bars as the desktop shrinks, so the scale is found again
    // once with the title bars that it gives.
    for (let round = 0; round < 2; round++) {
      desktop.style.setProperty("--target", `${Math.ceil(24 / factor)}px`);
      factor = 1;
      for (const win of shown) {
        const frame = frameSize(win);
        const client = win.maximized ? win.normal : win.bounds;
        factor = Math.min(factor, screen.width / (frame.width + client.width + 2 * margin),
                          screen.height / (frame.height + client.height + 2 * margin));
      }
    }
    desktop.style.setProperty("--target", `${Math.ceil(24 / factor)}px`);
    desktop.dataset.scale = String(factor);
    desktop.style.transform = factor === 1 ? "" : `scale(${factor})`;
    desktop.style.width = factor === 1 ? "" : `${100 / factor}%`;
    desktop.style.height = factor === 1 ? "" : `${100 / factor}%`;
    const main = shown.find((win) => win.main && !win.maximized);
    if (main) placeMain(main);
    for (const win of shown) {
      if (win.maximized) fill(win);
      else inView(win);
    }
  }
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  // Moves or sizes a window by some of the desktop's pixels, as the keyboard does.
  function moveBy(win, dx, dy) {
    win.moved = true;
    setBounds(win, { left: win.bounds.left + dx, top: win.bounds.top + dy });
  }

  function sizeBy(win, dx, dy) {
    setBounds(win, { width: Math.max(80, win.bounds.width + dx), height: Math.max(0, win.bounds.height + dy) });
  }

  return {
    titleBar, build, present, destroy, focusWindow, raise, minimize, maximize, restore, close, fit,
    moveBy, sizeBy, setBounds,
    get: (which) => windows.get(which),
    active: () => active,
    all: () => [...windows.values()],
    watch: (watcher) => watchers.push(watcher),
  };
})();
