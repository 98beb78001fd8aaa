// Message boxes, modal to every window of the program: a shield over the whole page takes every
// click until OK, Enter, Esc or the close box dismisses the box; then the focus goes back where it
// was.
Desktop.boxes = (function () {
  "use strict";
  const element = Desktop.element;

  let up = 0;

  // Resolves once the box has been dismissed.
  function show(title, text, error) {
    return new Promise((resolve) => {
      ++up;
      document.body.classList.add("box-up");
      const before = document.activeElement;
      const shield = element("div", "shield", document.body);
      const dialog = element("section", "window box active", shield);
      dialog.setAttribute("role", "alertdialog");
      dialog.setAttribute("aria-modal", "true");
      dialog.setAttribute("aria-labelledby", "box-title");
      dialog.setAttribute("aria-describedby", "box-text");
      const close = Desktop.titleBar(dialog, title, "box-title").close;
      const body = element("div", "boxbody", dialog);
      const message = element("p", error ? "boxtext error" : "boxtext", body);
      message.id = "box-text";
      message.textContent = text;
      const ok = element("button", "button ok", body);
      ok.type = "button";
      ok.append(document.getElementById("box-ok").content.cloneNode(true));
      const dismiss = () => {
        shield.remove();
        document.removeEventListener("keydown", keys, true);
        if (--up === 0) document.body.classList.remove("box-up");
        if (before && before.isConnected) before.focus({ preventScroll: true });
        resolve();
      };
      const keys = (event) => {
        if (event.key === "Enter" || event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          dismiss();
        } else if (event.key === "Tab") {
          event.preventDefault();
          (document.activeElement === ok ? close : ok).focus();
        } else if (event.ctrlKey) {
          event.preventDefault(); // nothing of the program's, nor the browser's, while it is up
        }
      };
      document.addEventListener("keydown", keys, true);
      ok.addEventListener("click", dismiss);
      close.addEventListener("click", dismiss);
      ok.focus();
    });
  }

  return { show, showing: () => up > 0 };
})();
