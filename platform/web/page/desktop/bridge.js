// The program's one way into the page: the functions that its C++ calls (as Fervolino), each a
// call of the module that does what it says. The page's script begins here, and the build joins
// the modules that it imports, and theirs.
import * as boxes from "./boxes.js";
import * as controls from "./controls.js";
import { area, firstFrameTaken, sentence } from "./dom.js";
import * as manager from "./manager.js";
import * as input from "./input.js";
import "./keys.js";
import * as media from "./media.js";
import * as menus from "./menus.js";
import * as program from "./program.js";
import { offer } from "./share.js";
import * as system from "./system.js";
import "./taskbar.js";

function present(which) {
  const win = manager.get(which);
  manager.present(win);
  if (!win.main) return;
  firstFrameTaken();
  media.keepPictures();
  input.replay();
}

// The control that has a window's focus, or -1; the program says where the focus goes.
function focused(which) {
  return manager.get(which).focused;
}

function focus(which, index) {
  const win = manager.get(which);
  win.focused = index;
  if (win === manager.activeWindow() && input.taking() && !menus.isIn(win)) manager.focusWindow(win);
}

function takeInput(taken) {
  input.takeInput(taken);
  if (!taken) return;
  program.resumed();
  input.replay();
}

function ended(status) {
  program.end();
  for (const win of manager.all()) manager.destroy(win.which);
  area().hidden = true;
  // Never a blank page: it says how the program ended, and offers to start it again; a screen
  // reader announces it.
  // The sentence, the link that starts the program again and the offer come into the status at
  // once, in one element, which a screen reader hears of as one addition; the keyboard, which
  // has nothing left, goes to the link.
  const said = document.createElement("div");
  said.append(sentence(status === 0 ? "ended-normally" : "ended-by-error"), " ",
              sentence("start-again"));
  offer(said);
  document.getElementById("ended").replaceChildren(said);
  said.querySelector("a").focus();
  document.title = `${program.identity.title} ${sentence(status === 0 ? "ended-title" : "failed-title").textContent}`;
}

window.Fervolino = {
  identity: (record) => Object.assign(program.identity, record),
  build: (record) => system.build(manager.build(record)),
  control: controls.build,
  menu: menus.build,
  visible: controls.setVisible,
  destroy: manager.destroy,
  has: media.has,
  font: media.font,
  fontsLoaded: media.fontsLoaded,
  measure: media.measure,
  box: boxes.show,
  present, focused, focus, takeInput, ended,
};
