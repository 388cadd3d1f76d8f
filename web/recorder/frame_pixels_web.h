#pragma once

// The drawing buffer as glReadPixels gives it on the desktop: RGB, rows bottom-up.

#include <vector>

// The GL layer draws what it has gathered first (it would otherwise do so once the frame's task
// is over).
std::vector<unsigned char> readFramePixels(int* width, int* height);
