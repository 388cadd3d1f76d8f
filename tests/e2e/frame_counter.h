#pragma once

// Counts the frames a window shows, from the X server's damage reports (the DAMAGE extension):
// each read that finds the window drawn on since the previous read counts one, so the count never
// exceeds the frames drawn. Waits use it to give a slow machine as many frames as a fast one.

struct _XDisplay;

namespace e2e {

class FrameCounter {
public:
    // Starts counting the window's frames; throws std::runtime_error when the server has no DAMAGE.
    FrameCounter(_XDisplay* display, unsigned long window);
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    // The frames seen since the counter was made.
    long frames();

private:
    _XDisplay* display_;
    unsigned long damage_ = 0;
    int notifyEvent_ = 0;
    long frames_ = 0;
};

}  // namespace e2e
