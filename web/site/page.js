// One program's page: the Module object that the program's script (loaded after this one) reads,
// the status line, the frame-rate line, and the key buttons.
var Module = (function() {
    var name = document.body.dataset.program;
    var program = emberProgram(name);
    var canvas = document.getElementById('canvas');
    var status = document.getElementById('status');

    document.getElementById('about').textContent = program.about;
    document.getElementById('keys').appendChild(emberKeyTable(program, true));

    function setState(state, text) {
        document.body.dataset.state = state;
        status.textContent = text;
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
        // A held key: down while the button is pressed, up however the press ends.
        var down = false;
        function release() {
            if (down) {
                down = false;
                sendKey('keyup', button);
            }
        }
        button.addEventListener('pointerdown', function(event) {
            if (!down) {
                down = true;
                button.setPointerCapture(event.pointerId);
                sendKey('keydown', button);
            }
        });
        ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(type) {
            button.addEventListener(type, release);
        });
        button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    });

    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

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
            setState('ended', name + ' has ended' +
                (exitStatus == 0 ? '' : ' (status ' + exitStatus + ')') +
                '. Reload the page to start it again.');
        },
        // The end of a frame-exact run (web/recorder/); a failed one aborts the program.
        onRecordingEnd: function(recording) {
            if (recording.state == 'done') {
                setState('recorded', 'Frame-exact run: stopped after frame ' + recording.frame +
                    '. Its pixels and digests are in window.emberRecording.');
            }
        },
        onAbort: function(what) {
            setState('ended', name + ' stopped on an error: ' + what +
                '. Reload the page to start it again.');
        },
    };
})();
