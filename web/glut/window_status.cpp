// glutWindowStatusFunc, which emscripten's GLUT lacks: a page that becomes hidden (another tab,
// a minimised window) is reported as GLUT_HIDDEN, and one shown again as GLUT_FULLY_RETAINED. A
// browser does not say whether a visible page is covered by another window.

#include <GL/freeglut.h>
#include <emscripten/html5.h>

namespace {

void (*statusCallback)(int) = nullptr;

EM_BOOL onVisibilityChange(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                           void* /*data*/) {
    if (statusCallback != nullptr) {
        statusCallback(event->hidden ? GLUT_HIDDEN : GLUT_FULLY_RETAINED);
    }
    return EM_FALSE;
}

}  // namespace

extern "C" void glutWindowStatusFunc(void (*callback)(int)) {
    statusCallback = callback;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE,
                                             callback != nullptr ? onVisibilityChange : nullptr);
}
