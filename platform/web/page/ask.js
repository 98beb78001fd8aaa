// Asks for the program's files as early as the page can: as soon as this small script has come,
// right after all that the first paint needs, which the page asked for before it, and well before
// the start script (start.js) runs, which then finds them come or on their way: the page's script
// and the program's as scripts, and its WebAssembly as a fetch, or, where the browser runs no
// WebAssembly, the program as JavaScript alone. It names nothing itself: the start script's
// element, which the page holds before the browser may run this one, says what they are.
// FIXME: on a phone's slow network this costs the program a round trip after the page's first
// files (it takes over at about 715 ms on slow 4G); preloads in the page itself save it, but take
// bandwidth from the first paint (0.91 of a static page's time, in place of 0.85).
(function () {
  "use strict";
  var start = document.querySelector("script[data-program]");
  if (!start) return;
  var runsWasm = typeof WebAssembly === "object";
  function ask(url, as) {
    if (!url) return;
    var link = document.createElement("link");
    link.rel = "preload";
    link.as = as;
    link.href = url;
    // As the start script fetches it: in the page's own mode, which a preload asks for thus.
    if (as === "fetch") link.crossOrigin = "anonymous";
    document.head.appendChild(link);
  }
  // The largest first, which takes the first connection that the browser frees.
  if (runsWasm) ask(start.getAttribute("data-wasm"), "fetch");
  ask(start.getAttribute("data-desktop"), "script");
  ask(start.getAttribute(runsWasm ? "data-program" : "data-fallback"), "script");
})();
