// Linked in front of every program (--pre-js): it runs inside the program's module, before
// main(), and gives emscripten's GLUT the desktop's behaviour where the page needs it.
//
// exit(): on the desktop the process ends. Here the runtime stays alive for the browser's event
// loop, so exit() throws ExitStatus out of whatever called it (from a key handler, an uncaught
// error in the page) and the display, idle and timer callbacks run on. The program is ended
// instead: every GLUT callback stops, the pointer is released, and the page is told through
// Module.onProgramEnd(status).
//
// Keys: Backspace and Delete arrive as GLUT special keys 120 and 111; freeglut on the desktop
// gives them as the characters 8 and 127.
//
// The keyboard: GLUT listens on the whole window and cancels every key it maps, which would lock
// a keyboard user in. The program gets a key while the canvas, or nothing in particular (the
// page's body), has the focus, and keys sent to the window itself (the page's key buttons); a
// focused button or link keeps its keys, and Tab always moves the focus. A key the program got
// down gets its release wherever the focus has gone since.
//
// A lost WebGL context: no frame runs until the browser gives it back, so the program's frames
// go on from where they were once it is drawn again.

Module['quit'] = function(status, toThrow) {
    emberEndProgram(status);
    throw toThrow;
};

var emberProgramEnded = false;

function emberEndProgram(status) {
    if (emberProgramEnded) {
        return;
    }
    emberProgramEnded = true;
    // The display and idle chains run through Browser.mainLoop.runIter and callUserCallback,
    // timers through callUserCallback: each of them does nothing once ABORT is set.
    ABORT = true;
    if (typeof JSEvents != 'undefined') {
        JSEvents.removeAllEventListeners();
    }
    if (document.pointerLockElement && document.exitPointerLock) {
        document.exitPointerLock();
    }
    if (Module['onProgramEnd']) {
        Module['onProgramEnd'](status);
    }
}

var emberTabKey = 9;

function emberKeyForProgram(event) {
    var target = event.target;
    return event['keyCode'] != emberTabKey &&
        (!(target instanceof Element) || target == Module['canvas'] || target == document.body ||
         target == document.documentElement);
}

var emberPagePreMainLoop = Module['preMainLoop'];
Module['preMainLoop'] = function() {
    if (Module['ctx'] && Module['ctx'].isContextLost()) {
        return false;
    }
    return emberPagePreMainLoop ? emberPagePreMainLoop() : undefined;
};

Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var programKeysDown = new Set();
    var onKeydown = GLUT.onKeydown;
    var onKeyup = GLUT.onKeyup;
    GLUT.onKeydown = function(event) {
        if (emberKeyForProgram(event)) {
            programKeysDown.add(event['keyCode']);
            onKeydown(event);
        }
    };
    GLUT.onKeyup = function(event) {
        if (programKeysDown.delete(event['keyCode']) || emberKeyForProgram(event)) {
            onKeyup(event);
        }
    };

    // Handlers that call into the program straight from a browser event: an exit() there ends
    // the program like anywhere else, and after the end they call nothing.
    ['onKeydown', 'onKeyup', 'onMousemove', 'onMouseButtonDown', 'onMouseButtonUp',
     'onMouseWheel'].forEach(function(name) {
        var handler = GLUT[name];
        GLUT[name] = function(event) {
            if (emberProgramEnded) {
                return;
            }
            try {
                handler(event);
            } catch (e) {
                if (!(e instanceof ExitStatus)) {
                    throw e;
                }
            }
        };
    });

    var specialKey = GLUT.getSpecialKey;
    var asciiKey = GLUT.getASCIIKey;
    GLUT.getSpecialKey = function(keyCode) {
        return keyCode == 8 || keyCode == 46 ? null : specialKey(keyCode);
    };
    GLUT.getASCIIKey = function(event) {
        var plain = !(event['ctrlKey'] || event['altKey'] || event['metaKey']);
        if (plain && event['keyCode'] == 8) {
            return 8;
        }
        if (plain && event['keyCode'] == 46) {
            return 127;
        }
        return asciiKey(event);
    };
});
