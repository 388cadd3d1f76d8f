// The three programs as the pages show them: what each one is, its window, its picture and its
// keys. Every key is also a button on the program's page; `hold` keys stay down while their
// button is held. `code` is the key's keyCode, which is what GLUT reads from a key event.
var EMBER_PROGRAMS = (function() {
    function key(label, code, what, hold) {
        return {label: label, code: code, what: what, hold: !!hold};
    }
    var esc = key('Esc', 27, 'quit');
    var layouts = [
        'pinned top row', 'three pins', 'two corners', 'one corner',
        'top row with a cut on the left', 'top row with two cuts', 'top row cut right across',
        'pinned right column under low gravity'
    ].map(function(name, i) {
        return key(String(i + 1), 49 + i, 're-lay the cloth: ' + name);
    });
    var clothKeys = [esc,
        key('R', 82, 'rebuild the scene: a new cloth in layout 1, springs view and wind off, ' +
            'fire position back to the top right corner')]
        .concat(layouts, [
            key('S', 83, 'springs view on or off (red lines instead of the surface)'),
            key('W', 87, 'random wind on or off (off again after any layout or rebuild)'),
            key('f', 70, 'the next layout key lights the fire near the middle of the cloth'),
            key('g', 71, 'the next layout key lights the fire at the top right corner'),
        ]);
    return [
        {
            name: 'emberloom', width: 500, height: 500, picture: 'media/emberloom.gif',
            about: 'A 20 x 20 mass-spring cloth that catches fire, burns through and falls ' +
                'apart, with flame particles on every burning point.',
            keys: clothKeys,
        },
        {
            name: 'plainloom', width: 500, height: 500, picture: 'media/plainloom.png',
            about: 'The same cloth, never lit, drawn turned 60 degrees.',
            keys: clothKeys,
        },
        {
            name: 'emberfield', width: 1024, height: 768, picture: 'media/emberfield.png',
            about: 'Fire emitters alone, flown through with a WASD + mouse-look camera. Click ' +
                'the picture to look around with the mouse (Esc lets the pointer go), or drag ' +
                'on it where there is no pointer lock.',
            keys: [esc,
                key('W', 87, 'fly forward (held)', true),
                key('A', 65, 'fly left (held)', true),
                key('S', 83, 'fly back (held)', true),
                key('D', 68, 'fly right (held)', true),
                key('0', 48, 'blow wind on every fire, or stop it'),
                key('1', 49, 'move the first fire left'),
                key('2', 50, 'move the first fire right'),
                key('3', 51, 'light the big fire (once)'),
                key('4', 52, 'let the big fire die down'),
                key('5', 53, 'put out the first two fires and light nine fires above'),
                key('6', 54, 'move the nine fires a little'),
            ],
        },
    ];
})();

// The program called `name`.
function emberProgram(name) {
    return EMBER_PROGRAMS.filter(function(p) { return p.name == name; })[0];
}

// A table of the keys; with `buttons`, each key is a button that sends it.
function emberKeyTable(program, buttons) {
    var table = document.createElement('table');
    table.className = 'keys';
    program.keys.forEach(function(k) {
        var row = table.insertRow();
        var cell = row.insertCell();
        var label = document.createElement(buttons ? 'button' : 'kbd');
        label.textContent = k.label;
        if (buttons) {
            label.type = 'button';
            // What a screen reader says for the button: the key and what it does.
            label.setAttribute('aria-label', k.label + ': ' + k.what);
            label.dataset.keyCode = k.code;
            label.dataset.key = k.label;
            if (k.hold) {
                label.dataset.hold = '';
            }
        }
        cell.appendChild(label);
        row.insertCell().textContent = k.what;
    });
    return table;
}
