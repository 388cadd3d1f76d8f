/*
 * Answers the keyboard focus query from a flag tests can set.
 */
#include "fake_window_focus.h"

#include "window_focus.h"

namespace {

bool focused = true;

}  // namespace

void setFakeWindowFocus(bool value) {
    focused = value;
}

bool windowHasKeyboardFocus() {
    return focused;
}
