// One program's page: the Module object that the program's script (loaded after this one) reads,
// the status line, the frame-rate line, and the key buttons.
//
// The keyboard: the program hears the keys while the canvas (or nothing in particular) has the
// focus; a click on the canvas gives it the focus, and the key buttons act on Enter and Space as
// on a click (web/glut/glut_pre.js leaves a focused button its keys).
var Module = (function() {
    var name = document.body.dataset.program;
    var program = emberProgram(name);
    var canvas = document.getElementById('canvas');
    var status = document.getElementById('status');

    document.getElementById('about').textContent = program.about;
    document.getElementById('keys').appendChild(emberKeyTable(program, true));

    // The status line: its text, and a link after it when one is given.
    function setState(state, text, link) {
        document.body.dataset.state = state;
        status.textContent = text;
        if (link) {
            var a = document.createElement('a');
            a.href = link.href;
            a.textContent = link.text;
            status.append(' ', a);
        }
    }

    // Sends a key to the program as the keyboard would: GLUT listens on the window.
    function sendKey(type, button) {
        var event = new KeyboardEvent(type, {key: button.dataset.key, bubbles: true,
                                             cancelable: true});
        var code = Number(button.dataset.keyCode);
        Object.defineProperty(event, 'keyCode', {value: code});
        Object.defineProperty(event, 'which', {value: code});
        window.dispatchEvent(event);
    }

    document.querySelectorAll('#keys button').forEach(function(button) {
        if (!('hold' in button.dataset)) {
            button.addEventListener('click', function() {
                sendKey('keydown', button);
                sendKey('keyup', button);
            });
            return;
        }
        // A held key: down while the button is pressed (by the pointer, or by Enter or Space
        // while it has the focus), up however the press ends.
        var down = false;
        function press() {
            if (!down) {
                down = true;
                sendKey('keydown', button);
            }
        }
        function release() {
            if (down) {
                down = false;
                sendKey('keyup', button);
            }
        }
        button.addEventListener('pointerdown', function(event) {
            if (!down) {
                button.setPointerCapture(event.pointerId);
                press();
            }
        });
        ['pointerup', 'pointercancel', 'lostpointercapture', 'blur'].forEach(function(type) {
            button.addEventListener(type, release);
        });
        var pressKeys = ['Enter', ' '];
        button.addEventListener('keydown', function(event) {
            if (pressKeys.indexOf(event.key) >= 0) {
                event.preventDefault();
                press();
            }
        });
        button.addEventListener('keyup', function(event) {
            if (pressKeys.indexOf(event.key) >= 0) {
                event.preventDefault();
                release();
            }
        });
        button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    });

    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    // The program may cancel the press, which would keep the focus where it was.
    canvas.addEventListener('pointerdown', function() { canvas.focus({preventScroll: true}); });

    // A lost WebGL context: the GL layer asks for it back and draws again once it is; meanwhile
    // no frame runs, and the simulation waits where it was.
    var beforeLoss = null;
    canvas.addEventListener('webglcontextlost', function(event) {
        event.preventDefault();
        if (document.body.dataset.state == 'running') {
            beforeLoss = status.textContent;
            setState('restoring', 'The browser has taken the picture away (its WebGL context ' +
                'was lost); it is being restored, and the program waits until it is.');
        }
    });
    canvas.addEventListener('webglcontextrestored', function() {
        if (beforeLoss != null && document.body.dataset.state == 'restoring') {
            setState('running', beforeLoss);
        }
        beforeLoss = null;
    });

    var fps = document.getElementById('fps');
    return {
        canvas: canvas,
        // Standard output: the cloth programs' frame-rate line, shown under the canvas too.
        print: function(line) {
            console.log(line);
            fps.textContent = line;
            fps.parentElement.hidden = false;
        },
        printErr: function(line) { console.error(line); },
        onRuntimeInitialized: function() {
            var recording = window.emberRecording;
            if (recording && recording.state == 'failed') {
                return;
            }
            if (document.body.dataset.replay == 'refused') {
                setState('ended', 'The replay given to the page cannot be played.',
                         {href: name + '.html', text: 'Start ' + name + ' without it.'});
                return;
            }
            if (recording) {
                setState('running', 'Frame-exact run to frame ' + recording.last +
                    ': the keys and the pointer come from the address alone.');
                return;
            }
            // A touch screen as the main pointer has no pointer to capture: its own hint.
            var touch = window.matchMedia('(pointer: coarse)').matches;
            var hint = (touch && program.touchHint) || program.pointerHint;
            setState('running', hint ? 'Running. ' + hint : 'Running.');
        },
        onProgramEnd: function(exitStatus) {
            // A frame-exact run that ends early has failed, and onRecordingEnd has said why.
            if (window.emberRecording && window.emberRecording.state == 'failed') {
                return;
            }
            setState('ended', name + ' has ended' +
                (exitStatus == 0 ? '' : ' (status ' + exitStatus + ')') +
                '. Reload the page to start it again.');
        },
        // The end of a frame-exact run (web/recorder/). Refused options never start the program.
        onRecordingEnd: function(recording) {
            if (recording.state == 'done') {
                setState('recorded', 'Frame-exact run: stopped after frame ' + recording.frame +
                    '. Its pixels and digests are in window.emberRecording.');
            } else {
                setState('ended', 'Frame-exact run failed: ' + recording.error + '.',
                         {href: name + '.html', text: 'Start ' + name + ' without options.'});
            }
        },
        onAbort: function(what) {
            setState('ended', name + ' stopped on an error: ' + what +
                '. Reload the page to start it again.');
        },
    };
})();
