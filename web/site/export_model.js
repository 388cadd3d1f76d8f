// The cloth pages' Export model button: the frame on screen as a Wavefront OBJ and its MTL
// material library, two downloads named after the program and the frame (emberloom-frame-N.obj,
// whose mtllib line names emberloom-frame-N.mtl). The program gives them (web/model_export/) when
// it is one that links the export; the button shows once such a program runs. A frame with no
// triangle gives an empty model, and no material library, as record.sh does.
(function() {
    var tools = document.getElementById('model-tools');
    var button = document.getElementById('export-model');
    var note = document.getElementById('export-note');
    // The addresses of the last export's files, given back at the next.
    var urls = [];

    function download(name, text, type) {
        var url = URL.createObjectURL(new Blob([text], {type: type}));
        urls.push(url);
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
    }

    Module.onModelExport = function(model) {
        urls.forEach(function(url) { URL.revokeObjectURL(url); });
        urls = [];
        if (model.error) {
            note.textContent = 'Frame ' + model.frame + ' cannot be written as a model: ' +
                model.error + '.';
            return;
        }
        download(model.name + '.obj', model.obj, 'model/obj');
        if (model.mtl) {
            download(model.name + '.mtl', model.mtl, 'model/mtl');
        }
        note.textContent = model.triangles ?
            'Frame ' + model.frame + ': ' + model.triangles + ' triangles, in ' + model.name +
                '.obj and ' + model.name + '.mtl.' :
            'Frame ' + model.frame + ' has no triangle: ' + model.name + '.obj is an empty model.';
    };

    button.addEventListener('click', function() {
        Module._emberModelExport();
    });

    var started = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function() {
        if (started) {
            started();
        }
        tools.hidden = typeof Module._emberModelExport != 'function' ||
            document.body.dataset.state != 'running';
    };
})();
