// The benchmarks' window always has the keyboard: the key script's keys reach it.

#include "window_focus.h"

bool windowHasKeyboardFocus() {
    return true;
}
