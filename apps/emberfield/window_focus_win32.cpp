// The keyboard focus on Windows: keys go to the foreground window, and a minimised window gets
// none even while it stays in the foreground. Both questions are answered locally, without a
// round trip to anything, so nothing is cached.

#include <windows.h>

#include "window_focus.h"

bool windowHasKeyboardFocus() {
    HWND window = WindowFromDC(wglGetCurrentDC());
    if (window == nullptr) {
        return true;
    }
    HWND topLevel = GetAncestor(window, GA_ROOT);
    return GetForegroundWindow() == topLevel && !IsIconic(topLevel);
}
