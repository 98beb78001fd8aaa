// The taskbar along the bottom of the page, the page's own, which takes its room from the desktop:
// a button for each open window, with its icon and caption, pressed for the active one, that
// restores its window, or minimises it when it is the active one; and, once the window that is
// the program's finale has opened, the offer to pass the joke on. The arrows go from button to
// button; Tab comes to the pressed one.
Desktop.taskbar = (function () {
  "use strict";
  const element = Desktop.element;
  const frame = Desktop.frame;

  const bar = element("div", null, document.body);
  bar.id = "taskbar";
  bar.setAttribute("role", "toolbar");
  bar.setAttribute("aria-label", Desktop.said("taskbar"));
  bar.hidden = true;
  const tasks = element("div", "tasks", bar);
  const buttons = new Map(); // window number -> its button
  let offered = false;

  function button(win) {
    const made = element("button", "task", tasks);
    made.type = "button";
    const icon = element("img", "icon", made);
    icon.src = win.icon;
    icon.alt = "";
    element("span", "task-caption", made).textContent = win.caption;
    made.addEventListener("click", () => {
      const now = frame.get(win.which);
      if (!now || !Desktop.bridge.taking()) return;
      if (now === frame.active() && !now.minimized) frame.minimize(now);
      else frame.present(now);
    });
    return made;
  }

  function update(changed, what) {
    for (const which of [...buttons.keys()]) {
      if (frame.get(which)) continue;
      buttons.get(which).remove();
      buttons.delete(which);
    }
    const active = frame.active();
    for (const win of frame.all()) {
      if (win.element.hidden) continue;
      if (!buttons.has(win.which)) buttons.set(win.which, button(win));
      buttons.get(win.which).setAttribute("aria-pressed", String(win === active && !win.minimized));
    }
    if (what === "shown" && changed.finale && !offered) {
      offered = true;
      Desktop.share.offer(bar);
    }
    const all = [...bar.querySelectorAll("button")];
    const pressed = all.find((made) => made.getAttribute("aria-pressed") === "true");
    for (const made of all) made.tabIndex = made === (pressed || all[0]) ? 0 : -1;
    // A window minimised with none left to take the keyboard leaves it on its button.
    if (what === "minimized" && !active) buttons.get(changed.which).focus();
    const shown = buttons.size > 0;
    if (shown === bar.hidden) {
      bar.hidden = !shown;
      document.body.classList.toggle("tasks", shown);
      Desktop.layout.fit();
    }
  }
  frame.watch(update);

  bar.addEventListener("keydown", (event) => {
    if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
    event.preventDefault();
    const all = [...bar.querySelectorAll("button")];
    const at = all.indexOf(document.activeElement);
    const next = all[(at + (event.key === "ArrowLeft" ? -1 : 1) + all.length) % all.length];
    for (const made of all) made.tabIndex = made === next ? 0 : -1;
    next.focus();
  });

  return {};
})();
