// Message boxes, modal to every window of the program, which takes no input while one is up: OK,
// Enter, Esc or the close box dismisses it.
import { element, sentence } from "./dom.js";
import { titleBar } from "./titlebar.js";

let showing = null; // the box that is up: its OK and close box, and how to dismiss it

// Resolves once the box has been dismissed.
export function show(title, text, error) {
  return new Promise((resolve) => {
    const dialog = element("div", "window box active", document.body);
    dialog.setAttribute("role", "alertdialog");
    dialog.setAttribute("aria-modal", "true");
    dialog.setAttribute("aria-labelledby", "box-title");
    dialog.setAttribute("aria-describedby", "box-text");
    const close = titleBar(dialog, title, "box-title").close;
    const body = element("div", "boxbody", dialog);
    const message = element("p", error ? "boxtext error" : "boxtext", body);
    message.id = "box-text";
    message.textContent = text;
    const ok = element("button", "button ok", body);
    ok.type = "button";
    ok.append(sentence("box-ok"));
    const dismiss = () => {
      dialog.remove();
      showing = null;
      resolve();
    };
    showing = { ok, close, dismiss };
    ok.addEventListener("click", dismiss);
    close.addEventListener("click", dismiss);
    ok.focus();
  });
}

// A key while a box is up is the box's, and the program's windows and the browser have none of
// it: whether one is up.
export function keydown(event) {
  if (!showing) return false;
  if (event.key === "Enter" || event.key === "Escape") {
    event.preventDefault();
    showing.dismiss();
  } else if (event.key === "Tab") {
    event.preventDefault();
    (document.activeElement === showing.ok ? showing.close : showing.ok).focus();
  } else if (event.ctrlKey) {
    event.preventDefault();
  }
  return true;
}
