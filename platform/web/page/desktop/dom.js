// What every module of the page uses: elements, captions with their access keys, the desktop and
// its scale, and the page's own texts.
import { handOver } from "./handover.js";

// The page may carry its first frame, the main window as the program first shows it, made at build
// time by the very code that makes it here (first-frame.mjs), each element that shows marked
// data-frame. The program takes those elements over, each when it would make it, in the order in
// which it made them: the next one of its parent's that the first frame holds, if it is of the same
// kind; an element that the first frame does not hold, one that was hidden, is made before that
// one. What it takes over has what a new element has, its class, and what it is given next, as a
// new one would be.
const fromFirstFrame = new WeakSet();

export function element(tag, className, parent) {
  const next = parent && [...parent.children].find((child) => child.hasAttribute("data-frame"));
  const kind = className ? className.split(" ")[0] : null;
  if (next && next.localName === tag && (!kind || next.classList.contains(kind))) {
    next.removeAttribute("data-frame");
    if (className) next.className = className;
    else next.removeAttribute("class");
    fromFirstFrame.add(next);
    return next;
  }
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (parent) parent.insertBefore(made, next || null);
  return made;
}

// An element's text or attribute, left as it is where it is that already, as in the first frame, so
// that what watches it sees no change: a screen reader, or the timing of a text's first paint,
// which a text set again would time anew.
export function setText(target, text) {
  if (target.textContent !== text) target.textContent = text;
}

export function setAttribute(target, name, value) {
  if (target.getAttribute(name) !== value) target.setAttribute(name, value);
}

// Whether the program took an element over from the first frame.
export function fromFrame(made) {
  return fromFirstFrame.has(made);
}

// Once the program has shown its main window: what it did not take over of the first frame goes,
// and so do the first frame's own rules.
export function firstFrameTaken() {
  for (const left of document.querySelectorAll("[data-frame]")) left.remove();
  for (const focus of document.querySelectorAll("[autofocus]")) focus.removeAttribute("autofocus");
  document.body.classList.remove("first-frame");
  handOver.taken = true;
}

// A caption marks its access key with '&'. Its text without the mark, and the key, or null.
export function accessKey(text) {
  const at = text.indexOf("&");
  if (at < 0 || at === text.length - 1) return { text, key: null };
  return { text: text.slice(0, at) + text.slice(at + 1), key: text[at + 1].toLowerCase(), at };
}

// Writes a caption into an element, its access key underlined; the key, or null.
export function caption(target, text) {
  const marked = accessKey(text);
  if (!marked.key) {
    setText(target, text);
    return null;
  }
  // As the first frame has it already, or anew.
  const mark = [...target.children].find((child) => child.localName === "u");
  if (mark && mark.hasAttribute("data-frame") && target.textContent === marked.text
      && mark.textContent === text[marked.at + 1]) {
    element("u", null, target);
    return marked.key;
  }
  target.replaceChildren(text.slice(0, marked.at));
  element("u", null, target).textContent = text[marked.at + 1];
  target.append(text.slice(marked.at + 2));
  return marked.key;
}

export function area() {
  return document.getElementById("desktop");
}

// Pixels of the desktop per CSS pixel of the page, on a desktop that may be scaled to fit.
export function scale() {
  return Number(area().dataset.scale || 1);
}

// One of the page's own texts, which the page holds with its sentences (in the template "frame").
export function said(name) {
  return document.getElementById("frame").content.querySelector(`[data-name="${name}"]`).textContent;
}

// One of the page's sentences, a template of its own.
export function sentence(id) {
  return document.getElementById(id).content.cloneNode(true);
}
