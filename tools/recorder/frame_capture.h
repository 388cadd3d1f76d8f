#pragma once

// Reads the finished frame back from the back buffer just before it is swapped and writes the
// chosen frames into a folder: frame_NNNNNNNN.rgb (frame number, 8 digits) holds the pixels as
// GL returns them (RGB, 8 bits each, rows bottom-up), and "size" holds "WIDTH HEIGHT" of them.

#include <GL/glx.h>

#include <string>

class FrameCapture {
public:
    // Frames first, first + every, ... up to last are chosen.
    FrameCapture(std::string folder, long first, long last, long every);

    bool wants(long frame) const;
    bool isLast(long frame) const { return frame >= last_; }

    // Reads the drawable's back buffer and writes it as frame `frame`. Leaves the GL state it
    // touches as it found it. Returns an error message, empty on success.
    std::string capture(long frame, Display* display, GLXDrawable drawable);

private:
    std::string folder_;
    long first_;
    long last_;
    long every_;
    unsigned int width_ = 0;  // of the first frame written; every frame must have it
    unsigned int height_ = 0;
};
