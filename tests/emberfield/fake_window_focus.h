#pragma once

// The window system's answer to "has the window the keyboard?", as the tests set it; true until
// set otherwise.
void setFakeWindowFocus(bool focused);
