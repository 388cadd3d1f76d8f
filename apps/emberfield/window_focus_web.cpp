// The keyboard focus in a browser: the window's focus and blur events, and whether the page is
// hidden (another tab, a minimised window). Keys go to the page's window, so the window's focus
// is the keyboard's. The events are followed from the first question on; until a blur arrives
// the page counts as having the keyboard, so that keys are never dropped on a guess.

#include <emscripten/html5.h>

#include "window_focus.h"

namespace {

bool listening = false;
bool focused = true;  // no blur since the last focus event

EM_BOOL onFocusChange(int type, const EmscriptenFocusEvent* /*event*/, void* /*data*/) {
    focused = type == EMSCRIPTEN_EVENT_FOCUS;
    return EM_FALSE;
}

bool pageHidden() {
    EmscriptenVisibilityChangeEvent visibility;
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
           visibility.hidden;
}

}  // namespace

bool windowHasKeyboardFocus() {
    if (!listening) {
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                      onFocusChange);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                     onFocusChange);
        listening = true;
    }
    return focused && !pageHidden();
}
