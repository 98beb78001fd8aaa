// What the start script (start.js) hands the page's script, in an object of its own: the files
// that the program asks for by name (files: name -> address), what the user did to the first frame
// before the program ran (early, which input.js does again), and whether the program has taken the
// first frame over (taken), after which the start script keeps nothing more.
export const handOver = window.fervolinoHandOver;
