// A program page's full-screen view: its button shows the canvas alone on the screen, at its own
// aspect with black bars around it (site.css); the picture keeps its pixels, as the canvas keeps
// its size. Esc only leaves the full screen: the program never hears that Esc, which would end it.
// However the full screen ends, the page is laid out as before.
(function() {
    var canvas = document.getElementById('canvas');
    var button = document.getElementById('fullscreen');
    if (!document.fullscreenEnabled || !canvas.requestFullscreen) {
        button.parentElement.hidden = true;
        return;
    }
    // Set until the page has seen the full screen end: the browser may leave it on its own Esc
    // before that Esc reaches the page.
    var shown = false;
    var escapeHeld = false;
    document.addEventListener('fullscreenchange', function() {
        shown = document.fullscreenElement == canvas;
        if (!shown && screen.orientation && screen.orientation.unlock) {
            screen.orientation.unlock();
        }
    });
    button.addEventListener('click', function() {
        canvas.requestFullscreen({navigationUI: 'hide'}).then(function() {
            canvas.focus({preventScroll: true});
            // A phone shows a wide picture sideways, where it fills the screen; elsewhere the lock
            // is refused, and the picture stays as it is.
            if (canvas.width > canvas.height && screen.orientation && screen.orientation.lock) {
                screen.orientation.lock('landscape').catch(function() {});
            }
        }).catch(function() {});
    });
    // Registered before the program's own key handlers (GLUT's, on the window too), so that it
    // stops the key there.
    window.addEventListener('keydown', function(event) {
        if (event.key == 'Escape' && (shown || document.fullscreenElement)) {
            event.stopImmediatePropagation();
            event.preventDefault();
            escapeHeld = true;
            if (document.fullscreenElement) {
                document.exitFullscreen().catch(function() {});
            }
        }
    }, true);
    window.addEventListener('keyup', function(event) {
        if (event.key == 'Escape' && escapeHeld) {
            event.stopImmediatePropagation();
            escapeHeld = false;
        }
    }, true);
})();
