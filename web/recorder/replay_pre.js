// The page's side of its replays (page_replay.cpp), linked in front of each program (--pre-js).
//
// A replay given to the page is read before the program starts: one opened from a file
// (Module.openReplayFile, which keeps it for the next load in the tab's session storage and loads
// the page again), or one in the address's fragment, #replay=DATA: the replay's bytes in base64url
// (RFC 4648's URL-safe alphabet, padding left out), gzip-compressed as the desktop writes them, or
// plain. The browser's own DecompressionStream inflates it.
//
// For the page (web/site/replay.js):
//   Module.replayBytes()     a promise of the run so far as a replay file's bytes (gzip), or of
//                            null before the first frame; rejected when the run is longer than a
//                            replay may hold
//   Module.replayLink(bytes) the page's address that plays those bytes
//   Module.openReplayFile(file)   plays a replay file in a fresh start of the page
//   Module.onReplay(state, detail)  told 'playing' (detail: its frames), 'live' (the frame live
//                            play took over at), 'refused' or 'failed' (detail: why)
// For tests: frames whose pixels a test wants (window.emberFrameDigestsWanted, set before the
// page loads, or emberFrameDigests.want(FRAME)) are kept in emberFrameDigests.pixels, and their
// SHA-256 in emberFrameDigests.digests.

var emberReplayGiven = null;
var emberReplayStorageKey = 'emberReplayFile';
// The format's limit on a replay's text, uncompressed (replay_format.h).
var emberReplayMaxText = 256 * 1024 * 1024;

function emberReplayBase64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function emberReplayFromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
        throw new Error('the replay in the address is not base64url');
    }
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

// The replay given, as bytes, or null: a file opened (once), else the address's.
function emberReplaySource() {
    var kept = null;
    try {
        kept = sessionStorage.getItem(emberReplayStorageKey);
        sessionStorage.removeItem(emberReplayStorageKey);
    } catch (error) {
        // No session storage (a private mode that refuses it): no file was kept either.
    }
    if (kept !== null) {
        return kept;
    }
    var match = /(?:^#|&)replay=([^&]*)/.exec(location.hash);
    return match ? match[1] : null;
}

// The text of a replay's bytes, inflated when they are gzip's.
async function emberReplayText(bytes) {
    var stream = new Blob([bytes]).stream();
    if (bytes.length >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
        stream = stream.pipeThrough(new DecompressionStream('gzip'));
    }
    var reader = stream.getReader();
    var chunks = [];
    var length = 0;
    for (;;) {
        var part;
        try {
            part = await reader.read();
        } catch (error) {
            throw new Error('the replay is damaged or truncated (' + error.message + ')');
        }
        if (part.done) {
            break;
        }
        length += part.value.length;
        if (length > emberReplayMaxText) {
            reader.cancel();
            throw new Error('the replay is longer than 256 MiB uncompressed');
        }
        chunks.push(part.value);
    }
    return new TextDecoder('latin1').decode(await new Blob(chunks).arrayBuffer());
}

// The program starts once the replay given is read (or refused).
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var source = emberReplaySource();
    if (source === null) {
        return;
    }
    addRunDependency('replay');
    Promise.resolve().then(function() {
        return emberReplayText(emberReplayFromBase64url(source));
    }).then(function(text) {
        emberReplayGiven = {text: text};
    }, function(error) {
        emberReplayGiven = {error: error.message};
    }).then(function() {
        removeRunDependency('replay');
    });
});

function emberReplayTell(state, detail) {
    document.body.dataset.replay = state;
    if (Module['onReplay']) {
        Module['onReplay'](state, detail);
    }
}

function emberReplayStart(frames) {
    emberReplayTell('playing', frames);
}

function emberReplayLive(frame) {
    window.emberReplayLiveAt = frame;
    emberReplayTell('live', frame);
}

// A replay that cannot be read: the program does not start (main() is not called).
function emberReplayRefused(message) {
    shouldRunNow = false;
    emberReplayTell('refused', message);
}

// A replay the program reads otherwise than it holds: the program is ended there.
function emberReplayFailed(message) {
    emberEndProgram(2);
    emberReplayTell('failed', message);
}

Module['replayBytes'] = function() {
    var text = null;
    if (typeof _emberReplaySnapshot == 'function' && runtimeInitialized) {
        var at = _emberReplaySnapshot();
        text = at ? UTF8ToString(at) : null;
        if (!at && _emberReplayFull()) {
            return Promise.reject(new Error('the run is longer than a replay may hold'));
        }
    }
    if (text === null) {
        return Promise.resolve(null);
    }
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream('gzip'));
    return new Response(stream).arrayBuffer().then(function(buffer) {
        return new Uint8Array(buffer);
    });
};

Module['replayLink'] = function(bytes) {
    return location.origin + location.pathname + '#replay=' + emberReplayBase64url(bytes);
};

Module['openReplayFile'] = function(file) {
    return file.arrayBuffer().then(function(buffer) {
        var data = emberReplayBase64url(new Uint8Array(buffer));
        sessionStorage.setItem(emberReplayStorageKey, data);
        // Loaded again without a replay in its address: the file's is played.
        location.replace(location.pathname + location.search);
    });
};

window.emberFrameDigests = {
    wanted: new Set(window.emberFrameDigestsWanted || []),
    digests: {},
    pixels: {},  // RGB rows bottom-up, as the desktop's glReadPixels gives them
    want: function(frame) { this.wanted.add(frame); },
};

function emberFrameDigestWanted(frame) {
    return window.emberFrameDigests.wanted.has(frame) ? 1 : 0;
}

function emberFrameDigestAdd(frame, rgb) {
    var pixels = new Uint8Array(rgb);
    window.emberFrameDigests.pixels[frame] = pixels;
    crypto.subtle.digest('SHA-256', pixels).then(function(hash) {
        window.emberFrameDigests.digests[frame] = Array.from(new Uint8Array(hash), function(b) {
            return b.toString(16).padStart(2, '0');
        }).join('');
    });
}
