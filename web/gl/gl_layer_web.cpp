// The layer in the browser, drawn with WebGL. The browser shows the canvas once the task that
// drew (a frame's callback) is over, and GLUT's swap does nothing here: so whatever a task
// collects is also drawn by a microtask queued when the task starts collecting, which runs as
// soon as the task ends, before the page is shown.

#include "gl_layer.h"
#include "webgl_renderer.h"

#include <emscripten.h>

namespace {

struct Layer {
    webgl::WebGLRenderer renderer;
    cpu_gl::FixedFunction gl;

    Layer() : gl(renderer, bufferWidth(), bufferHeight()) {}

    // GL's first viewport is the window's size: the canvas's drawing buffer at the first call.
    static int bufferWidth() {
        int w = 0, h = 0;
        webgl::WebGLRenderer::drawingBufferSize(w, h);
        return w;
    }
    static int bufferHeight() {
        int w = 0, h = 0;
        webgl::WebGLRenderer::drawingBufferSize(w, h);
        return h;
    }
};

bool flushQueued = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void webglFixedFunctionFlush() {
    flushQueued = false;
    cpu_gl::layer().flush();
}

namespace cpu_gl {

FixedFunction& layer() {
    static Layer layer;
    return layer.gl;
}

void batchStarted() {
    if (!flushQueued) {
        flushQueued = true;
        EM_ASM({ queueMicrotask(function() { _webglFixedFunctionFlush(); }); });
    }
}

}  // namespace cpu_gl
