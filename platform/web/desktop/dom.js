// The page as a small desktop for the program's windows. Its script is in modules of one concern
// each, which the build joins in this order, each adding itself to Desktop: dom (this one, what
// they all use), titlebar, frame (the window manager), layout (where windows go, and the
// desktop's scale), controls, menus (menu bars and their menus, with the keyboard), system (each
// window's system menu, and moving and sizing by keyboard), boxes, media (pictures and faces),
// share (passing the joke on), taskbar, and bridge, the program's one way in and out of the page. They draw and report;
// the program decides. The build's minifier (Emscripten 3.1.6) drops destructuring declarations,
// so the modules name what they take one by one.
var Desktop = (function () {
  "use strict";

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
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

  function area() {
    return document.getElementById("desktop");
  }

  // Pixels of the desktop per CSS pixel of the page, on a desktop that may be scaled to fit.
  function scale() {
    return Number(area().dataset.scale || 1);
  }

  // One of the page's own texts, which the page holds with its sentences (in the template "frame").
  function said(name) {
    return document.getElementById("frame").content.querySelector(`[data-name="${name}"]`).textContent;
  }

  return { element, caption, area, scale, said };
})();
