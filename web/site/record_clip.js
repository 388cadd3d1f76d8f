// A program page's Record clip button: a WebM video of the canvas as the program draws it, made
// by the browser's media recorder from the canvas's stream. While it records, the button reads
// "Stop clip" and a red mark beside it shows the time recorded; a second press stops it, and so
// does the program's end (Esc), and the clip is offered for download, named for the program and
// the frame it started at (emberfield-clip-1234.webm). Esc itself is left to the program and to
// the full screen (fullscreen.js).
//
// A browser that cannot record a canvas as WebM shows no button.
(function() {
    var name = document.body.dataset.program;
    var canvas = document.getElementById('canvas');
    var button = document.getElementById('record-clip');
    var mark = document.getElementById('recording-mark');
    var elapsed = document.getElementById('recording-time');

    // VP8 first: the cheapest to encode, which the browser does while the program draws.
    var types = ['video/webm;codecs=vp8', 'video/webm'];
    var type = null;
    if (canvas.captureStream && window.MediaRecorder && MediaRecorder.isTypeSupported) {
        type = types.find(function(t) { return MediaRecorder.isTypeSupported(t); }) || null;
    }
    if (!type) {
        button.hidden = true;
        return;
    }
    emberPageAction(button);

    // The recording under way: { recorder, stream, chunks, frame, started, ticker }.
    var clip = null;

    function showElapsed() {
        var seconds = Math.floor((performance.now() - clip.started) / 1000);
        var s = seconds % 60;
        elapsed.textContent = Math.floor(seconds / 60) + ':' + (s < 10 ? '0' : '') + s;
    }

    function showRecording(on) {
        button.textContent = on ? 'Stop clip' : 'Record clip';
        mark.hidden = !on;
    }

    // Ends the clip's time and mark; the recorder's stop event then offers what it recorded.
    function finish() {
        if (clip) {
            clearInterval(clip.ticker);
            clip = null;
            showRecording(false);
        }
    }

    function start() {
        var stream = canvas.captureStream();
        var current = {recorder: null, stream: stream, chunks: [], started: performance.now(),
                       frame: window.emberFrameMeter ? window.emberFrameMeter.frames : 0,
                       ticker: 0};
        try {
            current.recorder = new MediaRecorder(stream, {mimeType: type});
            current.recorder.start();
        } catch (error) {
            stream.getTracks().forEach(function(track) { track.stop(); });
            console.warn('Record clip: the browser cannot record the canvas: ' + error);
            return;
        }
        current.recorder.addEventListener('dataavailable', function(event) {
            if (event.data.size > 0) {
                current.chunks.push(event.data);
            }
        });
        // A recorder that fails stops by itself, and what it has is offered.
        current.recorder.addEventListener('error', function() {
            if (clip == current) {
                finish();
            }
        });
        current.recorder.addEventListener('stop', function() {
            stream.getTracks().forEach(function(track) { track.stop(); });
            if (current.chunks.length) {
                emberOfferFile(new Blob(current.chunks, {type: 'video/webm'}),
                               name + '-clip-' + current.frame + '.webm');
            }
        });
        clip = current;
        showElapsed();
        clip.ticker = setInterval(showElapsed, 250);
        showRecording(true);
    }

    function stop() {
        if (clip && clip.recorder.state != 'inactive') {
            clip.recorder.stop();
        }
        finish();
    }

    button.addEventListener('click', function() {
        if (clip) {
            stop();
        } else {
            start();
        }
    });

    // A program that stops drawing for good ends the clip; one that waits for its WebGL context
    // (state "restoring") comes back, and the clip goes on meanwhile.
    emberOnState(function(state) {
        if (state != 'running' && state != 'restoring') {
            stop();
        }
        button.disabled = state != 'running' && !clip;
    });
})();
