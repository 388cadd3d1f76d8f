// glutWindowStatusFunc, which emscripten's GLUT lacks: a page that becomes hidden (another tab,
// a minimised window) is reported as GLUT_HIDDEN, and one shown again as GLUT_FULLY_RETAINED. A
// browser does not say whether a visible page is covered by another window.
//
// A canvas whose WebGL context is lost shows nothing either, until the browser gives the context
// back: it counts as hidden meanwhile, so that the program stops asking for frames as it does for
// a hidden window.

#include <GL/freeglut.h>
#include <emscripten/html5.h>

namespace {

constexpr const char* kCanvas = "#canvas";

void (*statusCallback)(int) = nullptr;
bool pageHidden = false;
bool contextLost = false;
bool reportedHidden = false;

// Tells the program of a change between shown and hidden.
void report() {
    const bool hidden = pageHidden || contextLost;
    if (statusCallback != nullptr && hidden != reportedHidden) {
        reportedHidden = hidden;
        statusCallback(hidden ? GLUT_HIDDEN : GLUT_FULLY_RETAINED);
    }
}

EM_BOOL onVisibilityChange(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                           void* /*data*/) {
    pageHidden = event->hidden != 0;
    report();
    return EM_FALSE;
}

// Whether the browser may give the context back is the GL layer's answer, not this one's.
EM_BOOL onContextLost(int /*type*/, const void* /*reserved*/, void* /*data*/) {
    contextLost = true;
    report();
    return EM_FALSE;
}

EM_BOOL onContextRestored(int /*type*/, const void* /*reserved*/, void* /*data*/) {
    contextLost = false;
    report();
    return EM_FALSE;
}

}  // namespace

// The listeners are added once and stay: removing a canvas listener through html5.h would remove
// the GL layer's too.
extern "C" void glutWindowStatusFunc(void (*callback)(int)) {
    statusCallback = callback;
    static bool listening = false;
    if (!listening) {
        listening = true;
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
        emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);
    }
}
