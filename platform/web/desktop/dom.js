// What every module of the page uses: elements, captions with their access keys, the desktop and
// its scale, and the page's own texts.

export function element(tag, className, parent) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (parent) parent.appendChild(made);
  return made;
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
    target.textContent = text;
    return null;
  }
  target.append(text.slice(0, marked.at));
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
