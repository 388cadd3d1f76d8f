// The page's side of a frame-exact run (recorder_hooks_web.cpp), linked in front of each program
// (--pre-js). The run's options come from the page's address; what it recorded is kept in
// window.emberRecording for a test or a person to read:
//   state            'running', 'done' (the last frame is drawn and every digest is ready) or
//                    'failed' (error says why: a bad option, and the program does not start,
//                    or a program that ended early)
//   first, last, every, msPerFrame   the frames chosen and the program's clock
//   frame            the last frame drawn
//   digests          { FRAME: SHA-256 of its raw pixels, hex }, as record.sh --digests writes
//   pixels(FRAME)    its pixels: RGB, 8 bits each, rows bottom-up (the newest 64 chosen frames)
//   width, height    of the frames
//   done             a promise that settles with the run
// The page's body gets data-recording set to the state, and Module.onRecordingEnd(recording) is
// called when the run ends.

var emberRecording = null;
var emberRecordingKept = 64;

// The address's options: [name, value] pairs in their order, from its query and then from its
// fragment, which holds them in the same form when it has an "=" (#keys=SCRIPT): a fragment never
// goes to the server, so a key script of any length gets there. A replay there is not one of them. They are read as written, not as
// a form's fields: "+" is a plus, not a space. A value whose %-escapes do not decode is kept as
// written, for the options' rules to refuse.
function emberRecordingQuery() {
    function decoded(text) {
        try {
            return decodeURIComponent(text);
        } catch (error) {
            return text;
        }
    }
    var parts = [location.search.slice(1)];
    if (location.hash.indexOf('=') >= 0) {
        parts.push(location.hash.slice(1));
    }
    var options = [];
    parts.forEach(function(part, index) {
        part.split('&').forEach(function(option) {
            // The fragment's replay is the page's replay (replay_pre.js), not an option.
            if (index == 1 && option.indexOf('replay=') == 0) {
                return;
            }
            if (option !== '') {
                var equals = option.indexOf('=');
                options.push(equals < 0 ? [decoded(option), '']
                                        : [decoded(option.slice(0, equals)),
                                           decoded(option.slice(equals + 1))]);
            }
        });
    });
    return options;
}

function emberRecordingProgram() {
    return document.body.dataset.program || '';
}

function emberRecordingSettle(state) {
    var r = window.emberRecording;
    r.state = state;
    document.body.dataset.recording = state;
    if (Module['onRecordingEnd']) {
        Module['onRecordingEnd'](r);
    }
    r.settle();
}

function emberRecordingNew(fields) {
    var r = {state: 'running', frame: 0, digests: {}, width: 0, height: 0, kept: new Map(),
             pending: []};
    Object.assign(r, fields);
    r.done = new Promise(function(resolve) { r.settle = resolve; });
    r.pixels = function(frame) { return r.kept.get(frame) || null; };
    window.emberRecording = r;
    document.body.dataset.recording = 'running';
    return r;
}

function emberRecordingStart(first, last, every, msPerFrame) {
    emberRecording = emberRecordingNew({first: first, last: last, every: every,
                                        msPerFrame: msPerFrame});
}

function emberRecordingFrame(frame, rgb, width, height) {
    var r = emberRecording;
    var pixels = new Uint8Array(rgb);
    r.width = width;
    r.height = height;
    r.kept.set(frame, pixels);
    if (r.kept.size > emberRecordingKept) {
        r.kept.delete(r.kept.keys().next().value);
    }
    r.pending.push(crypto.subtle.digest('SHA-256', pixels).then(function(hash) {
        r.digests[frame] = Array.from(new Uint8Array(hash), function(b) {
            return b.toString(16).padStart(2, '0');
        }).join('');
    }));
}

function emberRecordingEnd(frame) {
    var r = emberRecording;
    r.frame = frame;
    Promise.all(r.pending).then(function() {
        emberRecordingSettle('done');
    }, function(error) {
        r.error = 'cannot take a digest: ' + error;
        emberRecordingSettle('failed');
    });
}

// A program that ends (Esc in the script) before the last frame fails the run, as on the desktop.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var onProgramEnd = Module['onProgramEnd'];
    Module['onProgramEnd'] = function(status) {
        var r = emberRecording;
        if (r && r.state == 'running') {
            r.error = 'the program ended (status ' + status + ') before frame ' + r.last;
            emberRecordingSettle('failed');
        }
        if (onProgramEnd) {
            onProgramEnd(status);
        }
    };
});

// A bad option: the program is not started (main() is not called, as with Module.noInitialRun,
// which is read before this runs), and the page says why through Module.onRecordingEnd. Nothing
// is thrown: the page has no error to report but the option.
function emberRecordingFail(message) {
    shouldRunNow = false;
    emberRecording = emberRecordingNew({error: message});
    emberRecordingSettle('failed');
}

// The frame meter (scripts/fps-web.sh): frames drawn, and the milliseconds spent in their
// display callbacks, counted from the start.
window.emberFrameMeter = {frames: 0, displayMs: 0};

function emberFrameMeterAdd(displayMs) {
    window.emberFrameMeter.frames++;
    window.emberFrameMeter.displayMs += displayMs;
}
