// A document for node, in which the page's own script draws the main window at build time
// (first-frame.mjs): elements with their attributes, classes, style and text, the page's own
// elements and templates, parsed from the page, and text measured in the faces that the page
// carries, from their own advances and kerning. There is no layout, since the page's style places
// the first frame (every size reads 0), and nothing happens on an event.

const VOID = new Set(["meta", "link", "img", "br", "input", "hr", "source"]);
const ENTITIES = { amp: "&", lt: "<", gt: ">", quot: '"', "#39": "'", nbsp: "\u00a0" };

function decode(text) {
  return text.replace(/&(amp|lt|gt|quot|#39|nbsp);/g, (whole, name) => ENTITIES[name]);
}

function escapeText(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\u00a0/g, "&nbsp;");
}

function escapeAttribute(text) {
  return escapeText(text).replace(/"/g, "&quot;");
}

const kebab = (name) => name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
const camel = (name) => name.replace(/-([a-z])/g, (whole, letter) => letter.toUpperCase());

class Node {
  constructor(document) {
    this.ownerDocument = document;
    this.parentNode = null;
  }

  get parentElement() {
    return this.parentNode instanceof Element ? this.parentNode : null;
  }

  get isConnected() {
    for (let node = this; node; node = node.parentNode) if (node === this.ownerDocument.root) return true;
    return false;
  }

  remove() {
    if (!this.parentNode) return;
    const siblings = this.parentNode.childNodes;
    siblings.splice(siblings.indexOf(this), 1);
    this.parentNode = null;
  }
}

class Text extends Node {
  constructor(document, data) {
    super(document);
    this.data = data;
  }

  get textContent() {
    return this.data;
  }

  cloneNode() {
    return new Text(this.ownerDocument, this.data);
  }

  serialize() {
    return escapeText(this.data);
  }
}

// An element's style: its properties in the order in which they were set, as CSS names them.
function makeStyle() {
  const properties = new Map();
  const style = {
    setProperty: (name, value) => {
      properties.delete(name);
      if (value !== "" && value !== null && value !== undefined) properties.set(name, String(value));
    },
    getPropertyValue: (name) => properties.get(name) || "",
    removeProperty: (name) => properties.delete(name),
    entries: () => [...properties.entries()],
  };
  return new Proxy(style, {
    get: (target, name) => (name in target ? target[name] : properties.get(kebab(name)) || ""),
    set: (target, name, value) => {
      target.setProperty(kebab(name), value);
      return true;
    },
  });
}

export class Element extends Node {
  constructor(document, tag) {
    super(document);
    this.localName = tag;
    this.tagName = tag.toUpperCase();
    this.childNodes = [];
    this.attributes = new Map();
    this.style = makeStyle();
    if (tag === "template") this.content = new Element(document, "#fragment");
  }

  get children() {
    return this.childNodes.filter((node) => node instanceof Element);
  }

  get firstChild() {
    return this.childNodes[0] || null;
  }

  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }

  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }

  removeAttribute(name) {
    this.attributes.delete(name);
  }

  hasAttribute(name) {
    return this.attributes.has(name);
  }

  get id() { return this.getAttribute("id") || ""; }
  set id(value) { this.setAttribute("id", value); }
  get className() { return this.getAttribute("class") || ""; }
  set className(value) { this.setAttribute("class", value); }
  get hidden() { return this.hasAttribute("hidden"); }
  set hidden(value) { if (value) this.setAttribute("hidden", ""); else this.removeAttribute("hidden"); }
  get tabIndex() { return Number(this.getAttribute("tabindex") ?? -1); }
  set tabIndex(value) { this.setAttribute("tabindex", value); }
  set type(value) { this.setAttribute("type", value); }
  set src(value) { this.setAttribute("src", value); }
  set alt(value) { this.setAttribute("alt", value); }
  set title(value) { this.setAttribute("title", value); }
  set draggable(value) { this.setAttribute("draggable", String(value)); }
  set inert(value) { if (value) this.setAttribute("inert", ""); else this.removeAttribute("inert"); }

  get classList() {
    const names = () => this.className.split(/\s+/).filter(Boolean);
    const write = (list) => { this.className = list.join(" "); };
    return {
      contains: (name) => names().includes(name),
      add: (...added) => write([...new Set([...names(), ...added])]),
      remove: (...removed) => write(names().filter((name) => !removed.includes(name))),
      toggle: (name, on = !names().includes(name)) => {
        write(on ? [...new Set([...names(), name])] : names().filter((other) => other !== name));
        return on;
      },
    };
  }

  get dataset() {
    return new Proxy({}, {
      get: (target, name) => this.getAttribute(`data-${kebab(name)}`) ?? undefined,
      set: (target, name, value) => {
        this.setAttribute(`data-${kebab(name)}`, value);
        return true;
      },
    });
  }

  get textContent() {
    return this.childNodes.map((node) => node.textContent).join("");
  }

  set textContent(text) {
    this.replaceChildren(String(text));
  }

  adopt(item) {
    const node = typeof item === "string" ? new Text(this.ownerDocument, item) : item;
    node.remove();
    node.parentNode = this;
    return node;
  }

  append(...items) {
    for (const item of items) {
      if (item instanceof Element && item.localName === "#fragment") this.append(...item.childNodes.slice());
      else this.childNodes.push(this.adopt(item));
    }
  }

  appendChild(node) {
    this.append(node);
    return node;
  }

  insertBefore(node, before) {
    if (!before) return this.appendChild(node);
    this.adopt(node);
    this.childNodes.splice(this.childNodes.indexOf(before), 0, node);
    return node;
  }

  replaceChildren(...items) {
    for (const node of this.childNodes) node.parentNode = null;
    this.childNodes = [];
    this.append(...items);
  }

  contains(node) {
    for (let at = node; at; at = at.parentNode) if (at === this) return true;
    return false;
  }

  matches(selector) {
    return selector.split(",").some((one) => matchesSimple(this, one.trim()));
  }

  closest(selector) {
    for (let at = this; at instanceof Element; at = at.parentNode) if (at.matches(selector)) return at;
    return null;
  }

  querySelectorAll(selector) {
    const found = [];
    const visit = (element) => {
      for (const child of element.children) {
        if (child.matches(selector)) found.push(child);
        visit(child);
      }
    };
    visit(this);
    return found;
  }

  querySelector(selector) {
    return this.querySelectorAll(selector)[0] || null;
  }

  cloneNode(deep) {
    const copy = new Element(this.ownerDocument, this.localName);
    copy.attributes = new Map(this.attributes);
    if (deep) copy.append(...this.childNodes.map((node) => node.cloneNode(true)));
    return copy;
  }

  addEventListener() {}
  removeEventListener() {}

  focus() {
    this.ownerDocument.activeElement = this;
  }

  get offsetWidth() { return 0; }
  get offsetHeight() { return 0; }
  get clientWidth() { return 0; }
  get clientHeight() { return 0; }

  getBoundingClientRect() {
    return { left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 };
  }

  getContext() {
    return this.ownerDocument.measurer;
  }

  // The element as HTML; `attributes(element)` gives the attributes to write, in order.
  serialize(attributes = (element) => [...element.attributes.entries()]) {
    const written = attributes(this).map(([name, value]) => (value === "" ? ` ${name}` : ` ${name}="${escapeAttribute(value)}"`));
    const open = `<${this.localName}${written.join("")}>`;
    if (VOID.has(this.localName)) return open;
    const inside = this.childNodes.map((node) => (node instanceof Element ? node.serialize(attributes) : node.serialize()));
    return `${open}${inside.join("")}</${this.localName}>`;
  }
}

// Whether an element matches a simple selector: a tag, classes, an id and attributes, one
// compound of them (no combinators), which is all that the page's script asks for.
function matchesSimple(element, selector) {
  const parts = selector.match(/^([a-z0-9]*)((?:[.#][\w-]+|\[[^\]]+\]|:not\(\[hidden\]\))*)$/i);
  if (!parts) throw new Error(`node-dom: no such selector here: ${selector}`);
  if (parts[1] && parts[1].toLowerCase() !== element.localName) return false;
  for (const [whole] of parts[2].matchAll(/[.#][\w-]+|\[[^\]]+\]|:not\(\[hidden\]\)/g)) {
    if (whole[0] === "." && !element.classList.contains(whole.slice(1))) return false;
    if (whole[0] === "#" && element.id !== whole.slice(1)) return false;
    if (whole.startsWith(":not") && element.hidden) return false;
    if (whole[0] === "[") {
      const [, name, value] = /^\[([\w-]+)(?:="([^"]*)")?\]$/.exec(whole);
      if (!element.hasAttribute(name) || (value !== undefined && element.getAttribute(name) !== value)) return false;
    }
  }
  return true;
}

// Text measured as a canvas measures it, in the faces that the page carries (faces.json): the
// font's first family that the page carries, at its weight.
function measurer(faces) {
  return {
    font: "",
    measureText(text) {
      const parsed = /^(\d+) (\d+(?:\.\d+)?)px (.*)$/.exec(this.font);
      if (!parsed) throw new Error(`node-dom: a font that it cannot read: ${this.font}`);
      const [, weight, size, families] = parsed;
      const names = families.split(",").map((name) => name.trim().replace(/^"|"$/g, ""));
      const face = names.map((name) => faces.find((f) => f.family === name && (f.weight >= 600) === (weight >= 600)))
        .find(Boolean);
      if (!face) throw new Error(`node-dom: the page carries no face of ${this.font}`);
      const { unitsPerEm, advances, kerning } = face.metrics;
      let units = 0;
      for (let i = 0; i < text.length; i++) {
        if (!(text[i] in advances)) throw new Error(`node-dom: ${face.file} has no "${text[i]}"`);
        units += advances[text[i]] + (kerning[text.slice(i, i + 2)] || 0);
      }
      return { width: (units * Number(size)) / unitsPerEm };
    },
  };
}

// Parses the page, which is the project's own and well formed, into a document.
function parse(document, html) {
  const open = [document.root];
  const token = /<!--[\s\S]*?-->|<!DOCTYPE[^>]*>|<\/([a-z0-9-]+)\s*>|<([a-z0-9-]+)((?:\s+[a-z-]+(?:="[^"]*")?)*)\s*>|([^<]+)/gi;
  for (const match of html.matchAll(token)) {
    const [whole, closing, tag, attributes, text] = match;
    const parent = open[open.length - 1];
    const into = parent.content || parent;
    if (text !== undefined) {
      into.append(decode(text));
    } else if (tag) {
      const element = document.createElement(tag.toLowerCase());
      for (const [, name, value] of attributes.matchAll(/([a-z-]+)(?:="([^"]*)")?/gi))
        element.setAttribute(name, decode(value ?? ""));
      into.append(element);
      if (!VOID.has(element.localName)) open.push(element);
    } else if (closing) {
      open.pop();
    } else if (!whole.startsWith("<")) {
      throw new Error("node-dom: the page could not be read");
    }
  }
}

// A document of the page, and the globals that the page's script finds in a browser.
export function makeDocument(page, faces) {
  const document = {
    activeElement: null,
    measurer: measurer(faces),
    fonts: { load: () => Promise.resolve([]), ready: Promise.resolve(), status: "loaded" },
    createElement(tag) {
      return new Element(document, tag);
    },
    getElementById(id) {
      return document.documentElement.querySelector(`#${id}`);
    },
    querySelector: (selector) => document.documentElement.querySelector(selector),
    querySelectorAll: (selector) => document.documentElement.querySelectorAll(selector),
    addEventListener() {},
    removeEventListener() {},
    dispatchEvent() {},
  };
  document.root = new Element(document, "#document");
  parse(document, page);
  document.documentElement = document.root.querySelector("html");
  document.body = document.documentElement.querySelector("body");
  document.activeElement = document.body;
  const globals = {
    document,
    matchMedia: () => ({ matches: false, addEventListener() {} }),
    addEventListener() {},
    visualViewport: null,
    CustomEvent: class { constructor(type) { this.type = type; } },
    Image: class { decode() { return Promise.resolve(); } },
    // The desktop is never scaled here: the first frame's scale is the page's style's.
    CSS: { supports: () => true, registerProperty() {} },
    getComputedStyle: () => ({ transform: "none" }),
    DOMMatrixReadOnly: class { a = 1; },
  };
  return globals;
}
