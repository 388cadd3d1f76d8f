#pragma once

// Whether the program's window has the keyboard: while it has not, key releases go elsewhere and
// a key held when the focus left would never be seen to come up. Each platform has its own
// source file behind this header, picked by the build: window_focus_x11.cpp and
// window_focus_win32.cpp. The unit tests link a fake.

// True while keys typed now would reach the window of the current GL context. Cheap enough to
// call on every camera tick; the answer may be up to about 20 ms old. True when the window
// cannot be found, so that keys are never dropped on a guess.
bool windowHasKeyboardFocus();
