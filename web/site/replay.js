// A program page's replay buttons (the program's side: web/recorder/replay_pre.js):
//   Save replay   the run so far as a .replay file, downloaded
//   Copy link     the page's address with the run so far in it, on the clipboard: the link plays
//                 the run to the same frame, then live play takes over; where the clipboard
//                 refuses, the link is shown to be copied by hand
//   Open replay   plays a .replay file (the desktop's scripts/capture.sh keeps them too)
// Each is a plain button: a click, a tap, or Enter or Space while it has the focus.
(function() {
    var name = document.body.dataset.program;
    var status = document.getElementById('replay-status');
    var fileInput = document.getElementById('replay-file');

    function say(text, link) {
        status.textContent = text;
        if (link) {
            var field = document.createElement('input');
            field.type = 'text';
            field.readOnly = true;
            field.value = link;
            field.setAttribute('aria-label', 'The link to the run so far');
            status.append(' ', field);
            field.select();
        }
    }

    // The run so far as a replay's bytes, or null with the reason said.
    function runSoFar() {
        if (window.emberRecording) {
            say('A frame-exact run is not kept as a replay: its address gives it again.');
            return Promise.resolve(null);
        }
        if (!Module.replayBytes) {
            say('The program has not started yet.');
            return Promise.resolve(null);
        }
        return Module.replayBytes().then(function(bytes) {
            if (!bytes) {
                say('No frame has been drawn yet.');
            }
            return bytes;
        }, function(error) {
            say('The run cannot be kept: ' + error.message + '.');
            return null;
        });
    }

    function frames() {
        var frame = window.emberFrameMeter ? window.emberFrameMeter.frames : 0;
        return frame == 1 ? '1 frame' : frame + ' frames';
    }

    document.getElementById('save-replay').addEventListener('click', function() {
        runSoFar().then(function(bytes) {
            if (!bytes) {
                return;
            }
            var a = document.createElement('a');
            a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/gzip'}));
            a.download = name + '.replay';
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
            say('Saved ' + name + '.replay: ' + frames() + ', ' + bytes.length + ' bytes.');
        });
    });

    document.getElementById('copy-link').addEventListener('click', function() {
        runSoFar().then(function(bytes) {
            if (!bytes) {
                return;
            }
            var link = Module.replayLink(bytes);
            window.emberReplayLink = link;
            // Chromium takes addresses of up to 2 MB; other browsers less.
            if (link.length > 2 * 1024 * 1024) {
                say('The run is too long for a link (' + link.length + ' characters): ' +
                    'use Save replay.');
                return;
            }
            var copy = navigator.clipboard ? navigator.clipboard.writeText(link)
                                           : Promise.reject(new Error('no clipboard'));
            copy.then(function() {
                say('Copied a link that plays ' + frames() + ' (' + link.length +
                    ' characters), then goes on live.');
            }, function() {
                say('The clipboard is not available here: copy the link from this field.', link);
            });
        });
    });

    document.getElementById('open-replay').addEventListener('click', function() {
        fileInput.click();
    });
    fileInput.addEventListener('change', function() {
        var file = fileInput.files[0];
        if (file && Module.openReplayFile) {
            say('Opening ' + file.name + '...');
            Module.openReplayFile(file).catch(function(error) {
                say('The file cannot be opened: ' + error.message + '.');
            });
        }
    });

    // What the program's side says of a replay given to the page.
    Module.onReplay = function(state, detail) {
        if (state == 'playing') {
            say('Playing a replay of ' + detail + ' frames; live play takes over at its end.');
        } else if (state == 'live') {
            say('The replay has played (' + detail + ' frames): live play goes on from here.');
        } else if (state == 'refused') {
            say('The replay cannot be played: ' + detail + '.');
        } else if (state == 'failed') {
            say('The replay stopped: ' + detail + '.');
        }
    };
})();
