// The controls of a window's client area, each drawn from the program's record of it, at the place
// and in the font that its description gives, in the page's pixels.
import { Kind } from "./boundary.js";
import { element, setAttribute, setText } from "./dom.js";
import * as manager from "./manager.js";
import { file } from "./media.js";
import { report, tell } from "./program.js";

// A control from its record: which window, its index in the window's description, kind, text (its
// caption), a label's lines, left, top, width, height, visible, layer (the higher, the nearer the
// top), family, size, weight, centred, colour (0x00BBGGRR, when it sets one), picture, stretch and
// description.
export function build(record) {
  const win = manager.get(record.which);
  const index = record.index;
  let made;
  if (record.kind === Kind.CommandButton) {
    made = element("button", "control button", win.client);
    made.type = "button";
    setText(made, record.text);
    made.addEventListener("click", () => tell(win.which, "Click", index));
    made.addEventListener("focus", () => { win.focused = index; });
  } else if (record.kind === Kind.Label) {
    // Drawn in its lines; what it says, to a screen reader as to anyone, is its caption.
    made = element("div", "control label", win.client);
    const lines = element("span", "lines", made);
    lines.setAttribute("aria-hidden", "true");
    setText(lines, record.lines);
    const said = element("span", "said", made);
    // A paragraph, which every engine gives a screen reader as a text of its own.
    said.setAttribute("role", "paragraph");
    setText(said, record.text);
    said.id = manager.textId(win, index);
    made.style.textAlign = record.centred ? "center" : "left";
  } else {
    made = element("div", "control picture", win.client);
    const image = element("img", null, made);
    // A picture that cannot be had is never a silent empty frame: the program hears of it.
    image.addEventListener("error", () => {
      if (manager.get(win.which) === win) report(win.which, "PictureFailed", index);
    });
    image.src = file(record.picture);
    image.alt = record.description;
    image.draggable = false;
    if (record.stretch) image.classList.add("stretched");
  }
  Object.assign(made.style, {
    left: record.left + "px",
    top: record.top + "px",
    width: record.width + "px",
    height: record.height + "px",
    zIndex: String(record.layer),
    fontFamily: record.family,
    fontSize: record.size + "px",
    fontWeight: String(record.weight),
  });
  if ("colour" in record) {
    const colour = record.colour;
    made.style.color = `rgb(${colour & 255}, ${(colour >> 8) & 255}, ${(colour >> 16) & 255})`;
  }
  made.hidden = !record.visible;
  win.controls.set(index, made);
}

// FIXME: Firefox tells of a frame's changes to the accessibility tree before the focus that came
// with them, so a press's hidden button goes before its next one has the focus; Orca 48, on a
// loaded machine, can take the next button in the removed one's place quietly and then the focus
// for old news, and the press goes unheard. Hiding it a frame later helped Orca 48, but Orca 43
// then takes the removed button for a copy of the focused one, moves its place quietly to a
// paragraph, and on a loaded machine misses a later press. The Orca test reports Orca 48's race
// where Orca's log shows it (tests/e2e/screen_reader.py).
export function setVisible(which, index, shown) {
  manager.get(which).controls.get(index).hidden = !shown;
}
