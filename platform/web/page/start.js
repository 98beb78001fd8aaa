// Starts the program, or says in one sentence, which the page holds, why it cannot start. The
// element of this script names the page's script (data-desktop), which draws what the program
// asks for; the program's script (data-program) and its WebAssembly (data-wasm); the same program
// as JavaScript alone (data-fallback), which only a browser that runs no WebAssembly asks for; the
// files that the program asks for by name, its faces and pictures (data-files, {"name":
// "address"}); and the worker that keeps the page for offline play (data-worker), which only a
// page served over http(s) has. The one-file copy of the page gives them as data, and carries the
// page's script and the program's itself, after this one, and no fallback.
(function () {
  "use strict";
  var here = document.currentScript;
  var desktopUrl = here.getAttribute("data-desktop");
  var programUrl = here.getAttribute("data-program");
  var fallbackUrl = here.getAttribute("data-fallback");
  var wasmUrl = here.getAttribute("data-wasm");
  var workerUrl = here.getAttribute("data-worker");
  var notLoaded = "not-loaded";
  var runsWasm = typeof WebAssembly === "object";

  // Says the page's sentence (one of its templates) of why the program cannot start, in place of
  // the first frame, and, where a file did not load, the link that starts it again.
  function cannotStart(sentence) {
    var notice = document.getElementById("notice");
    if (!notice.hidden) return;
    Array.prototype.forEach.call(document.querySelectorAll("[data-frame]"), function (left) {
      left.remove();
    });
    // The page's script may have taken the first frame's taskbar over already.
    ["desktop", "taskbar"].forEach(function (id) {
      var part = document.getElementById(id);
      if (part) part.hidden = true;
    });
    notice.textContent = document.getElementById(sentence).content.textContent;
    if (sentence === notLoaded) {
      notice.append(" ");
      notice.append(document.getElementById("start-again").content.cloneNode(true));
    }
    notice.hidden = false;
  }

  if (!runsWasm && !fallbackUrl) {
    cannotStart("no-webassembly");
    return;
  }
  // The page's style has come, or failed, before this script runs: without it the desktop would show
  // unstyled, so a lost style is a lost file. Its first rule gives the bars' heights.
  if (!getComputedStyle(document.documentElement).getPropertyValue("--title-bar")) {
    cannotStart(notLoaded);
    return;
  }
  // Under the page's Trusted Types, a script's address is made by the page's one policy, which
  // lets through the addresses that this element names and nothing else.
  var policy = window.trustedTypes && trustedTypes.createPolicy("fervolino", {
    createScriptURL: function (url) {
      if (!url || [desktopUrl, programUrl, fallbackUrl, workerUrl].indexOf(url) < 0)
        throw new TypeError("not a script of the page: " + url);
      return url;
    },
  });
  function scriptUrl(url) {
    return policy ? policy.createScriptURL(url) : url;
  }

  // A script of the page that does not load, the program's among them, or the icon of a window
  // or of the taskbar, before this script ran or after.
  function lost(target) {
    return target.tagName === "SCRIPT" || (target.tagName === "IMG" && target.classList.contains("icon"));
  }
  addEventListener("error", function (event) {
    if (event.target && lost(event.target)) cannotStart(notLoaded);
  }, true);
  Array.prototype.forEach.call(document.querySelectorAll("img.icon"), function (icon) {
    if (icon.complete && !icon.naturalWidth) cannotStart(notLoaded);
  });

  // What this script hands over to the page's script (handover.js): the files that the program
  // asks for by name; what the user does to the first frame before the program runs, which it is
  // given once it does (input.js), as if it had been there: presses, each with how many presses of
  // a pointer it was (none: a key's or a screen reader's), and the keys that the program answers,
  // which the browser then does not have; and whether the program has taken the first frame over,
  // after which nothing more is kept.
  var handOver = window.fervolinoHandOver = {
    files: JSON.parse(here.getAttribute("data-files") || "{}"),
    early: [],
    taken: false,
  };
  window.Module = {
    onAbort: function () { cannotStart(notLoaded); },
    printErr: function (text) { console.error(text); },
  };
  var shortcuts = Array.prototype.map.call(document.querySelectorAll("[aria-keyshortcuts]"),
    function (item) { return item.getAttribute("aria-keyshortcuts").slice(-1).toLowerCase(); });
  // The keys that the program answers: its shortcuts, which the first frame's menus name, its menu
  // bar's (F10, Alt, and every key that comes with Alt), and those that press, choose and move in
  // what has the focus. Each is kept as a key, for what has the focus once the program runs: a
  // button's own press by Space or Enter would go to the button that has the focus now, which the
  // presses kept before it may have hidden.
  function answered(event) {
    var key = event.key || "";
    if (event.metaKey) return false;
    if (event.ctrlKey) return !event.altKey && shortcuts.indexOf(key.toLowerCase()) >= 0;
    return event.altKey || key === "Alt" || key === "F10" || key === "Enter" || key === "Escape"
      || key.indexOf("Arrow") === 0 || key.length === 1;
  }
  // What will press a control shows it pressed until the program has answered it: a click on it,
  // or the key that the browser presses a focused button with (Space, Enter). Nothing else does,
  // nor anything after a key that the program answers otherwise (a menu's, a shortcut's), whose
  // outcome the first frame cannot know.
  var answeredOtherwise = false;
  function pressed(target) {
    if (answeredOtherwise) return;
    var control = target && target.closest && target.closest("button, [role=menuitem]");
    if (control) control.classList.add("kept");
  }
  function presses(event) {
    return (event.key === " " || event.key === "Enter") && !event.ctrlKey && !event.altKey
      && !event.metaKey && !event.shiftKey;
  }
  // A click is kept with what had the focus once it was pressed, which the browser gave it (or
  // left where it was): the program takes the focus when it takes the first frame over, and gives
  // it back for the click, as the browser would have.
  function keep(event) {
    if (handOver.taken) return;
    if (event.type === "click") {
      if (event.target.closest && event.target.closest("#desktop, #taskbar")) {
        handOver.early.push({ type: "click", target: event.target, detail: event.detail,
          focus: document.activeElement });
        pressed(event.target);
      }
      return;
    }
    if (!answered(event)) return;
    event.preventDefault();
    handOver.early.push({ type: event.type, key: event.key, code: event.code, ctrlKey: event.ctrlKey,
      altKey: event.altKey, shiftKey: event.shiftKey, metaKey: event.metaKey, bubbles: true,
      cancelable: true });
    if (event.type !== "keydown") return;
    if (presses(event)) pressed(document.activeElement);
    else answeredOtherwise = true;
  }
  ["click", "keydown", "keyup"].forEach(function (type) {
    document.addEventListener(type, keep, true);
  });

  // The page's script, then the program's, which calls into it: run in that order, each once it
  // has come; then the program starts. The ask script (ask.js) has asked for them, and for the
  // WebAssembly, before this one ran, so that they come right after what the first paint needs;
  // they run once the first frame has painted. The one-file page carries both scripts, not to be
  // run until then.
  var wasm = runsWasm ? fetch(wasmUrl) : null;
  function load() {
    // A page that has said that it cannot start runs nothing more.
    if (!document.getElementById("notice").hidden) return;
    var after = here;
    var carried = document.querySelectorAll("script[data-after-paint]");
    if (carried.length) {
      Array.prototype.forEach.call(carried, function (held) {
        var script = document.createElement("script");
        script.text = held.text;
        held.parentNode.replaceChild(script, held);
      });
      FervolinoProgram(Module);
      return;
    }
    [desktopUrl, programUrl && (runsWasm ? programUrl : fallbackUrl)].forEach(function (url) {
      if (!url) return;
      var script = document.createElement("script");
      script.async = false;
      script.src = scriptUrl(url);
      after.parentNode.insertBefore(script, after.nextSibling);
      after = script;
    });
    if (programUrl) after.addEventListener("load", function () { FervolinoProgram(Module); });
  }
  if (runsWasm) {
    // Compiled as it comes where the host says what it is, else once it is all there.
    Module.instantiateWasm = function (imports, ready) {
      var done = function (result) { ready(result.instance, result.module); };
      var failed = function () { cannotStart(notLoaded); };
      wasm.then(function (response) {
        if (!response.ok) return failed();
        var copy = response.clone();
        WebAssembly.instantiateStreaming(response, imports).then(done, function () {
          copy.arrayBuffer().then(function (bytes) {
            return WebAssembly.instantiate(bytes, imports);
          }).then(done, failed);
        });
      }, failed);
      return {};
    };
  }
  // A late face's text waits for it unseen, which the style asks for (font-display: block) and
  // the browsers keep up for three seconds; a label, laid out in its face's measures, waits past
  // them too, rather than show cut off in another: it is hidden before they are up, while its own
  // face has not come. What shows in a face that has come stays.
  var facesLateAfter = 2500; // ms
  var labels = document.getElementsByClassName("label");
  var late = setTimeout(function () {
    Array.prototype.forEach.call(labels, function (label) {
      var style = getComputedStyle(label);
      var font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(" ");
      if (document.fonts && !document.fonts.check(font)) label.classList.add("face-late");
    });
  }, facesLateAfter);
  function facesCame() {
    clearTimeout(late);
    Array.prototype.slice.call(labels).forEach(function (label) { label.classList.remove("face-late"); });
  }

  // The program runs once the faces that the page's style names are in, and a frame has been
  // drawn in them: the first frame, painted. A page that is not shown, in a tab behind another,
  // paints nothing and is given no frame to draw. A face that does not load is a lost file too:
  // the program's labels are laid out in its measures, and in another face they would be cut off.
  if (document.fonts && document.fonts.forEach) {
    var faces = [];
    document.fonts.forEach(function (face) { faces.push(face.load()); });
    Promise.all(faces).then(function () {
      facesCame();
      if (document.hidden) setTimeout(load, 0);
      else requestAnimationFrame(function () { setTimeout(load, 0); });
    }, function () { cannotStart(notLoaded); });
  } else {
    load();
  }

  // Where no worker can run, the page plays as it is, only not offline. The worker fetches the
  // whole folder when it installs, so it waits until the main window is up and the page has kept
  // the pictures that its other windows show ("fervolino:started"), and the page has loaded; the
  // worker that answered the page hears that it has started.
  if (workerUrl && "serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    var programStarted = new Promise(function (resolve) {
      document.addEventListener("fervolino:started", resolve, { once: true });
    });
    var pageLoaded = new Promise(function (resolve) {
      if (document.readyState === "complete") resolve();
      else addEventListener("load", resolve, { once: true });
    });
    Promise.all([programStarted, pageLoaded]).then(function () {
      if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage("started");
      return navigator.serviceWorker.register(scriptUrl(workerUrl));
    }).catch(function () {});
  }
})();
