// The controls of a window's client area, each drawn from the program's record of it, at the place
// and in the font that its description gives, in the page's pixels.
Desktop.controls = (function () {
  "use strict";
  const element = Desktop.element;
  const Kind = FervolinoBoundary.Kind;

  // A control from its record: which window, its index in the window's description, kind, text
  // (a label's in its lines), left, top, width, height, visible, family, size, weight, centred,
  // colour (0x00BBGGRR, when it sets one), picture, stretch and description.
  function build(record) {
    const win = Desktop.frame.get(record.which);
    const index = record.index;
    let made;
    if (record.kind === Kind.CommandButton) {
      made = element("button", "control button", win.client);
      made.type = "button";
      made.textContent = record.text;
      made.addEventListener("click", () => Desktop.bridge.tell(win.which, "Click", index));
      made.addEventListener("focus", () => { win.focused = index; });
    } else if (record.kind === Kind.Label) {
      made = element("div", "control label", win.client);
      made.textContent = record.text;
      // When the text is first painted, for the start-up benchmark.
      made.setAttribute("elementtiming", `window${win.which}-label${index}`);
      made.style.textAlign = record.centred ? "center" : "left";
    } else {
      made = element("div", "control picture", win.client);
      const image = element("img", null, made);
      // A picture that cannot be had is never a silent empty frame: the program hears of it.
      image.addEventListener("error", () => {
        if (Desktop.frame.get(win.which) === win) Desktop.bridge.report(win.which, "PictureFailed", index);
      });
      image.src = Desktop.media.file(record.picture);
      image.alt = record.description;
      image.draggable = false;
      if (record.kind === Kind.Image && record.stretch) image.classList.add("stretched");
    }
    Object.assign(made.style, {
      left: record.left + "px",
      top: record.top + "px",
      width: record.width + "px",
      height: record.height + "px",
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

  function setVisible(which, index, shown) {
    Desktop.frame.get(which).controls.get(index).hidden = !shown;
  }

  return { build, setVisible };
})();
