// A program page's Save picture button: a PNG of the frame on the screen, at the canvas's own
// size, named for the program and the frame (emberfield-frame-1234.png).
//
// The WebGL canvas keeps no frame once the browser has shown it (preserveDrawingBuffer is off),
// so read at any other time it is blank. The picture is copied in the task that draws the frame
// instead: Module.postMainLoop runs right after each display callback, and a microtask queued
// there runs after the GL layer's own, which draws what the callback gathered (web/gl/).
//
// The button works while the program draws; it never takes the keyboard from the canvas on a
// click or a tap (page_actions.js).
(function() {
    var name = document.body.dataset.program;
    var canvas = document.getElementById('canvas');
    var button = document.getElementById('save-picture');
    // The frame count when the button was pressed, while a picture is awaited.
    var pressedAt = null;

    emberPageAction(button);

    function framesDrawn() {
        return window.emberFrameMeter ? window.emberFrameMeter.frames : 0;
    }

    function save(frame) {
        var copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext('2d', {alpha: false}).drawImage(canvas, 0, 0);
        copy.toBlob(function(png) {
            if (png) {
                emberOfferFile(png, name + '-frame-' + frame + '.png');
            }
        }, 'image/png');
    }

    var postMainLoop = Module.postMainLoop;
    Module.postMainLoop = function() {
        if (postMainLoop) {
            postMainLoop();
        }
        // A display that drew nothing (a frame-exact run past its end) does not count a frame.
        var frame = framesDrawn();
        if (pressedAt != null && frame > pressedAt) {
            pressedAt = null;
            queueMicrotask(function() { save(frame); });
        }
    };

    button.addEventListener('click', function() {
        if (pressedAt == null) {
            pressedAt = framesDrawn();
        }
    });

    // No frame comes once the program has stopped drawing: the button waits until it draws.
    emberOnState(function(state) {
        button.disabled = state != 'running';
        if (button.disabled) {
            pressedAt = null;
        }
    });
})();
