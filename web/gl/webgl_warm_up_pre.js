// Linked in front of every program (--pre-js). A page's first WebGL context starts the browser's
// GPU renderer from cold, and making it blocks the page's main thread: with software WebGL about
// 0.4 s, four times that on a slow phone, in one task at the program's start. A worker makes a
// throwaway context first, off the main thread, while the program's WebAssembly loads; main()
// waits for the worker's answer (or its failure, where workers have no WebGL), and the program's
// own context then takes a few milliseconds. Nothing the program draws or computes changes.

var emberWebGLWarmUp = (function() {
    var warmUp = {done: false, onDone: null};
    var worker = null;
    function finish() {
        if (warmUp.done) {
            return;
        }
        warmUp.done = true;
        worker.terminate();
        if (warmUp.onDone) {
            warmUp.onDone();
        }
    }
    try {
        var source = 'try {' +
            '  var gl = new OffscreenCanvas(1, 1).getContext("webgl");' +
            '  var lose = gl && gl.getExtension("WEBGL_lose_context");' +
            '  if (lose) { lose.loseContext(); }' +
            '} finally { postMessage(0); }';
        worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
        worker.onmessage = finish;
        worker.onerror = finish;
    } catch (e) {
        warmUp.done = true;
    }
    return warmUp;
})();

Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    if (!emberWebGLWarmUp.done) {
        addRunDependency('webgl-warm-up');
        emberWebGLWarmUp.onDone = function() {
            removeRunDependency('webgl-warm-up');
        };
    }
});
