// Starts the program, or says in one sentence why it cannot start. The element of this script
// names the program's script and its WebAssembly (data-program, data-wasm), so that the one-file
// copy of the page can carry both inside it as data, and the worker that keeps the page for
// offline play (data-worker), which only a page served over http(s) has.
(function () {
  "use strict";
  var here = document.currentScript;
  var programUrl = here.getAttribute("data-program") || "fervolino.js";
  var wasmUrl = here.getAttribute("data-wasm") || "fervolino.wasm";
  var workerUrl = here.getAttribute("data-worker");
  var notLoaded = "O Fervolino não pôde começar porque um dos seus arquivos não carregou; recarregue a página.";

  function cannotStart(sentence) {
    var notice = document.getElementById("notice");
    if (!notice.hidden) return;
    notice.textContent = sentence;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== "object") {
    cannotStart("O Fervolino precisa de WebAssembly, que este navegador não tem.");
    return;
  }

  // The WebAssembly is fetched at once, beside the script, not after it; compiled as it comes
  // where the host says what it is, else once it is all there.
  var wasm = fetch(wasmUrl);
  window.Module = {
    onAbort: function () { cannotStart(notLoaded); },
    printErr: function (text) { console.error(text); },
    instantiateWasm: function (imports, ready) {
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
    },
  };
  var program = document.createElement("script");
  program.src = programUrl;
  program.onerror = function () { cannotStart(notLoaded); };
  document.body.appendChild(program);

  // Where no worker can run, the page plays as it is, only not offline. The worker fetches the
  // whole folder when it installs, so it waits until the page has loaded what it starts with.
  if (workerUrl && "serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    addEventListener("load", function () {
      navigator.serviceWorker.register(workerUrl).catch(function () {});
    });
  }
})();
