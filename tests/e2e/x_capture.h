#pragma once

// Reading a window's pixels for XClient. Through shared memory (MIT-SHM) when the server offers
// it, as a local Xvfb does: a 1024 x 768 frame then costs well under a millisecond instead of
// tens of milliseconds through the socket on a loaded machine, which matters when a test polls
// the frames of a scene that moves fast. Falls back to XGetImage otherwise.

#include "image.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace e2e {

class WindowCapture {
public:
    explicit WindowCapture(Display* display);
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    // Copies the window's rectangle at (x, y), width x height, into image at the same place.
    // image must already have the window's size. False when the window cannot be read.
    bool read(Window window, int x, int y, int width, int height, Image* image);

private:
    bool attach(int width, int height);
    void detach();

    Display* display_;
    bool useShm_ = false;
    XImage* shmImage_ = nullptr;
    XShmSegmentInfo segment_{};
};

}  // namespace e2e
