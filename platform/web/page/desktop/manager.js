// The window manager: each window an element with a title bar, a menu bar and a client area, that
// comes to the front, moves, resizes, minimises, maximises and closes as on a desktop. A window's
// geometry is its bounds (the left and top of its frame, the width and height of its client area),
// and only setBounds() changes them. Where windows go, and the desktop's scale, are decided by
// placement.js, which hears, as the taskbar and the system menu do, what becomes of each window.
import { area, element as makeElement, fromFrame, said, scale } from "./dom.js";
import { file } from "./media.js";
import { identity, tell } from "./program.js";
import { titleBar } from "./titlebar.js";

const grip = 40; // how much of a title bar stays on the screen, to take hold of it again
const minimumWidth = 120; // of a window's frame
const doublePress = { time: 500, distance: 16 }; // a double-click or double-tap on a title bar

const windows = new Map(); // window number -> its parts
const watchers = [];
let top = 0; // the highest stacking order given so far
let active = null; // the window that takes the keyboard

// Tells the watchers what became of a window: "shown", "active", "minimized", "destroyed", or
// "state" when it is unminimised, maximised or restored.
function changed(win, what) {
  for (const watcher of watchers) watcher(win, what);
}

export function watch(watcher) {
  watchers.push(watcher);
}

export function get(which) {
  return windows.get(which);
}

export function all() {
  return [...windows.values()];
}

export function activeWindow() {
  return active;
}

// The visible area of the desktop, in CSS pixels.
export function screenSize() {
  const screen = area().parentElement;
  return { width: screen.clientWidth, height: screen.clientHeight };
}

// The room that the desktop gives its windows, in its own pixels.
export function room() {
  const screen = screenSize();
  return { width: screen.width / scale(), height: screen.height / scale() };
}

// A window's frame, title bar and borders included, in the desktop's pixels.
export function outer(win) {
  return { width: win.element.offsetWidth, height: win.element.offsetHeight };
}

// What the frame adds to the client area each way.
export function frameSize(win) {
  return { width: win.element.offsetWidth - win.client.offsetWidth,
           height: win.element.offsetHeight - win.client.offsetHeight };
}

// The bounds that a window has, or, maximised, would be restored to.
export function restoredBounds(win) {
  return win.maximized ? win.normal : win.bounds;
}

// Where a window's frame may go in the room: wholly inside it, a margin from its edges, or, with
// no margin, anywhere that leaves a grip of its title bar on the screen to take hold of it again.
function kept(win, bounds, margin) {
  const space = room();
  const frame = frameSize(win);
  const clamp = (value, low, high) => Math.min(Math.max(value, low), Math.max(low, high));
  if (margin === undefined)
    return { left: clamp(bounds.left, grip - frame.width - bounds.width, space.width - grip),
             top: clamp(bounds.top, 0, space.height - win.bar.offsetHeight) };
  return { left: clamp(bounds.left, margin, space.width - frame.width - bounds.width - margin),
           top: clamp(bounds.top, margin, space.height - frame.height - bounds.height - margin) };
}

// Sets a window's bounds, and keeps enough of its title bar on the screen to take hold of it.
export function setBounds(win, bounds) {
  const next = Object.assign({}, win.bounds, bounds);
  Object.assign(next, kept(win, next));
  win.bounds = next;
  win.element.style.left = next.left + "px";
  win.element.style.top = next.top + "px";
  win.client.style.width = next.width + "px";
  win.client.style.height = next.height + "px";
}

// Moves a window wholly into the room where it fits there, a margin from its edges.
export function moveInView(win, margin) {
  setBounds(win, kept(win, win.bounds, margin));
}

function raise(win) {
  win.element.style.zIndex = String(++top);
  active = win;
  for (const other of windows.values()) other.element.classList.toggle("active", other === win);
  changed(win, "active");
}

// The front window of those that show, or null.
function front() {
  return all().filter((win) => win.shown && !win.minimized)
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

// Whether a press on a title bar or a resize corner is the frame's: the main button's, and not on
// one of the title bar's boxes.
function framePress(down) {
  return down.button === 0 && !down.target.closest("button");
}

// A drag from a handle of the window, in the desktop's pixels.
function drag(win, handle, onMove) {
  handle.addEventListener("pointerdown", (down) => {
    if (!framePress(down)) return;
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
    if (!framePress(down)) return;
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
// client area, whether it is the main window, whether its opening is the program's finale, and
// the labels that are its text (describedBy, their indexes, a blank between two), which a screen
// reader speaks with its title when it opens or comes to the front, as a dialog's message.
// The first frame's window, which shows already, is left showing, and so is its menu bar, so that
// neither the page nor a screen reader ever sees it go: it is shown when the program shows it.
export function build(record) {
  const which = record.which;
  const element = makeElement("div", "window", area());
  const icon = file(identity.icon);
  const title = titleBar(element, record.caption, `window${which}-title`, icon);
  // Every part of a window's record, which the other modules read and keep up to date.
  const win = {
    which, main: record.main, finale: record.finale, caption: record.caption,
    element, icon, title, bar: title.bar,
    menubar: makeElement("nav", "menubar", element),
    client: makeElement("div", "client", element),
    controls: new Map(), // index in the description -> its element (controls.js)
    focused: -1, // the control that has the window's focus, now or once the window is active again
    menus: [], // the menu bar's titles, in order (menus.js)
    open: null, // the title whose menu is open (menus.js)
    shortcuts: new Map(), // key -> the menu item that it chooses (menus.js)
    system: null, // the system menu, its popup and its items (system.js)
    bounds: { left: 0, top: 0, width: record.width, height: record.height },
    normal: null, // the bounds to restore a maximised window to
    shown: false, minimized: false, maximized: false,
    moved: false, // whether the user has put it somewhere, where it then stays
  };
  element.setAttribute("role", "dialog");
  // A window with no control to focus takes the focus itself, as a new window does.
  element.tabIndex = -1;
  element.setAttribute("aria-labelledby", `window${which}-title`);
  if (record.describedBy) {
    element.setAttribute("aria-describedby",
      record.describedBy.split(" ").map((index) => textId(win, index)).join(" "));
  }
  element.hidden = !fromFrame(element);
  title.close.addEventListener("click", () => close(win));
  title.minimize.addEventListener("click", () => minimize(win));
  title.maximize.addEventListener("click", () => (win.maximized ? restore(win) : maximize(win)));
  win.menubar.setAttribute("role", "menubar");
  win.menubar.hidden = !fromFrame(win.menubar);
  const corner = makeElement("div", "grip", element);
  corner.setAttribute("aria-hidden", "true");
  setBounds(win, {});

  onDoublePress(win);
  drag(win, win.bar, (from, dx, dy) => {
    if (!win.maximized) moveTo(win, from.left + dx, from.top + dy);
  });
  drag(win, corner, (from, dx, dy) => sizeTo(win, from.width + dx, from.height + dy));
  // As on a desktop, a click on a window makes it the active one; a click anywhere but on one of
  // its controls leaves the window's focus where it was.
  win.element.addEventListener("pointerdown", (event) => {
    raise(win);
    if (!event.target.closest("button, [role=menuitem]")) {
      event.preventDefault();
      focusWindow(win);
    }
  }, true);
  win.element.addEventListener("focusin", () => {
    if (active !== win) raise(win);
  });
  windows.set(which, win);
  return win;
}

// The element that says a label's text, by its index in its window's description.
export function textId(win, index) {
  return `window${win.which}-text${index}`;
}

// The window's focus where it was, or on the window itself.
export function focusWindow(win) {
  const made = win.controls.get(win.focused);
  (made && !made.hidden ? made : win.element).focus({ preventScroll: true });
}

// Makes a window visible, in front and active; the first time, in its place.
export function present(win) {
  if (!win.shown) {
    win.shown = true;
    win.element.hidden = false;
    changed(win, "shown");
  }
  if (win.minimized) {
    win.minimized = false;
    win.element.classList.remove("minimized");
    changed(win, "state");
  }
  raise(win);
  focusWindow(win);
}

// The window goes to the taskbar, and the one in front of those left becomes the active one.
export function minimize(win) {
  if (win.minimized) return;
  win.minimized = true;
  win.element.classList.add("minimized");
  if (active === win) activateFront();
  changed(win, "minimized");
}

// The window fills the desktop, as placement.js makes it; what it had is kept to restore it.
export function maximize(win) {
  if (win.maximized) return;
  win.normal = Object.assign({}, win.bounds);
  win.maximized = true;
  win.element.classList.add("maximized");
  setLabel(win);
  changed(win, "state");
}

// A maximised window gets its bounds back.
export function restore(win) {
  if (!win.maximized) return;
  win.maximized = false;
  win.element.classList.remove("maximized");
  setBounds(win, win.normal);
  setLabel(win);
  changed(win, "state");
}

// The box says what it does next, as its tip; to a screen reader it is the one box of that name,
// pressed while the window is maximised, which it hears as the window's new state.
function setLabel(win) {
  win.title.maximize.title = said(win.maximized ? "restore" : "maximize");
  win.title.maximize.setAttribute("aria-pressed", String(win.maximized));
}

// The window in front of those left takes the focus before this one goes, so that the focus goes
// straight from it to that one, and no screen reader hears of a focus on nothing in between.
export function destroy(which) {
  const win = windows.get(which);
  windows.delete(which);
  if (active === win) activateFront();
  win.element.remove();
  changed(win, "destroyed");
}

// The user's close: the window goes, and the program hears of it.
export function close(win) {
  destroy(win.which);
  tell(win.which, "Closed", 0);
}

// The user's move, by the title bar or the keyboard: the window stays where it is put.
export function moveTo(win, left, top) {
  win.moved = true;
  setBounds(win, { left, top });
}

// The user's resizing, by the corner or the keyboard, which changes the client area and moves
// nothing in it.
export function sizeTo(win, width, height) {
  setBounds(win, { width: Math.max(minimumWidth - frameSize(win).width, width),
                   height: Math.max(0, height) });
}
