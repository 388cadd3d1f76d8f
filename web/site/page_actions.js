// What the buttons of a program page's actions (its div.page-actions) share.

// A click or a tap on the button leaves the keyboard focus where it was (on the canvas, most
// often), so the program goes on hearing the keys; Tab still reaches the button, and Enter or
// Space presses it.
function emberPageAction(button) {
    button.addEventListener('mousedown', function(event) { event.preventDefault(); });
}

// Calls `onChange(state)` now and whenever the page's state changes (page.js): the program draws
// while it is "running", not while it loads, has ended, has finished a frame-exact run
// ("recorded") or waits for its lost WebGL context ("restoring").
function emberOnState(onChange) {
    var body = document.body;
    var state = null;
    function check() {
        if (body.dataset.state !== state) {
            state = body.dataset.state;
            onChange(state);
        }
    }
    new MutationObserver(check).observe(body, {attributes: true, attributeFilter: ['data-state']});
    check();
}

// Offers `blob` for download under `fileName`, as a link with that name would on a click.
function emberOfferFile(blob, fileName) {
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.click();
    // Some browsers read the file only after the click's task: the address is given back a while
    // later, so that the file's memory is not kept for the page's life.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
}
