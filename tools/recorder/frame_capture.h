#pragma once

// Reads the finished frame back from the back buffer just before it is swapped and hands the
// chosen frames on through a folder: "size" holds "WIDTH HEIGHT" of them, written before the
// first frame; "frames" gets every chosen frame's pixels as GL returns them (RGB, 8 bits each,
// rows bottom-up), one after the other. The reader (scripts/record.sh) makes "frames" a FIFO, so
// that frames stream to the encoder and no disk holds them; "done" is made, empty, once the last
// frame has been handed on whole.

#include <GL/glx.h>

#include <cstdio>
#include <memory>
#include <string>

class FrameCapture {
public:
    // Frames first, first + every, ... up to last are chosen.
    FrameCapture(std::string folder, long first, long last, long every);

    bool wants(long frame) const;
    bool isLast(long frame) const { return frame >= last_; }

    // Reads the drawable's back buffer and hands it on as frame `frame`. Leaves the GL state it
    // touches as it found it. Returns an error message, empty on success.
    std::string capture(long frame, Display* display, GLXDrawable drawable);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::string folder_;
    long first_;
    long last_;
    long every_;
    unsigned int width_ = 0;  // of the first frame handed on; every frame must have it
    unsigned int height_ = 0;
    std::unique_ptr<std::FILE, Closer> frames_;
};
