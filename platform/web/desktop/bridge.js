// The program's one way into the page, the functions that its C++ calls, and the page's one way into
// the program: it tells the program what the user did and what became of the page, with numbers
// only (FervolinoBoundary, which the build writes from the C++, names them).
var Fervolino = (function () {
  "use strict";
  const Event = FervolinoBoundary.Event;

  // Whether the program takes the user's input: it says so itself, refusing it while a box is up.
  let taking = true;
  let over = false; // the program has ended
  // While the program waits in a box it cannot be entered, so what happens to the page meanwhile
  // is held until it is back.
  const held = [];

  // The user did something to a control, a menu item or a window.
  function tell(which, event, index) {
    if (taking && !over) Module._fervolino_event(which, Event[event], index);
  }

  // Something became of the page, such as a picture that could not be had.
  function report(which, event, index) {
    if (over) return;
    if (Desktop.boxes.showing()) held.push([which, event, index]);
    else Module._fervolino_event(which, Event[event], index);
  }

  function takeInput(taken) {
    taking = taken;
  }

  async function box(title, text, error) {
    await Desktop.boxes.show(title, text, error);
    // Once the handler that put the box up has gone on.
    if (held.length) setTimeout(() => report(...held.shift()), 0);
  }

  function present(which) {
    const win = Desktop.frame.get(which);
    Desktop.frame.present(win);
    if (win.main) Desktop.media.keepPictures();
  }

  // The control that has a window's focus, or -1; the program says where the focus goes.
  function focused(which) {
    return Desktop.frame.get(which).focused;
  }

  function focus(which, index) {
    const win = Desktop.frame.get(which);
    win.focused = index;
    if (win === Desktop.frame.active() && !Desktop.boxes.showing() && !Desktop.menus.isIn(win))
      Desktop.frame.focusWindow(win);
  }

  function ended(status) {
    over = true;
    for (const win of Desktop.frame.all()) Desktop.frame.destroy(win.which);
    Desktop.area().hidden = true;
    // Never a blank page: it says how the program ended, and offers to start it again; a screen
    // reader announces it.
    const said = document.getElementById(status === 0 ? "ended-normally" : "ended-by-error");
    const notice = document.getElementById("ended");
    notice.replaceChildren(said.content.cloneNode(true));
    Desktop.share.offer(notice);
    document.title = status === 0 ? "Fervolino (encerrado)" : "Fervolino (erro)";
  }

  return {
    build: (record) => { Desktop.system.build(Desktop.frame.build(record)); },
    control: Desktop.controls.build,
    menu: Desktop.menus.build,
    visible: Desktop.controls.setVisible,
    destroy: Desktop.frame.destroy,
    has: Desktop.media.has,
    font: Desktop.media.font,
    fontsLoaded: Desktop.media.fontsLoaded,
    measure: Desktop.media.measure,
    present, focused, focus, takeInput, box, ended, tell, report,
    taking: () => taking && !over,
  };
})();
Desktop.bridge = Fervolino;
