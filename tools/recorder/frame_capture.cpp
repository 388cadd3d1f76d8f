/*
 * Copies chosen frames from OpenGL's back buffer into a stream inside a folder. The first capture
 * fixes the picture size for the run, writes it to its own file and opens the stream. Later
 * captures must match that size, and the one at or past the last frame closes the stream and
 * leaves a marker file. Errors travel back as text, so a caller has to look at each result before
 * going on.
 */
#include "frame_capture.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The messages name the cause: a full temporary folder must read as such.
std::string writeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return "cannot create " + path + ": " + std::strerror(errno);
    }
    const bool written = std::fwrite(data, 1, size, f) == size;
    // Kept before fclose, which may set errno itself. The close is checked as well, because stdio
    // buffers and a full disk may show only there.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        return "cannot write " + path + ": " + std::strerror(!written ? writeError : errno);
    }
    return "";
}

// Reads the back buffer with tight rows; restores the pack alignment and read buffer after.
std::vector<unsigned char> readBack(unsigned int width, unsigned int height) {
    GLint alignment = 4;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // With GL's default alignment of 4, a row of 5 pixels (15 bytes) would be padded to 16 and run
    // past a buffer sized for 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return pixels;
}

}  // namespace

FrameCapture::FrameCapture(std::string folder, long first, long last, long every)
    : folder_(std::move(folder)), first_(first), last_(last), every_(every) {}

// With first 10, last 18 and every 4 this picks 10, 14 and 18. The step divides, so it must not be
// 0.
bool FrameCapture::wants(long frame) const {
    return frame >= first_ && frame <= last_ && (frame - first_) % every_ == 0;
}

std::string FrameCapture::capture(long frame, Display* display, GLXDrawable drawable) {
    unsigned int width = 0;
    unsigned int height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) {
        return "cannot read the window's size";
    }
    const std::string framesPath = folder_ + "/frames";
    // A width of 0 was refused above, so 0 here can only mean that no size has been fixed yet.
    if (width_ == 0) {
        width_ = width;
        height_ = height;
        char size[32];
        const int n = std::snprintf(size, sizeof size, "%u %u\n", width, height);
        std::string error = writeFile(folder_ + "/size", size, static_cast<size_t>(n));
        if (!error.empty()) {
            return error;
        }
        // A FIFO opens once its reader has.
        frames_.reset(std::fopen(framesPath.c_str(), "wb"));
        if (!frames_) {
            return "cannot open " + framesPath + ": " + std::strerror(errno);
        }
    } else if (width != width_ || height != height_) {
        return "the window changed size during the recording";
    }
    const std::vector<unsigned char> pixels = readBack(width, height);
    // Flushed after each frame, so that the reader gets it whole at once and a failed write is
    // reported with the frame that met it.
    if (std::fwrite(pixels.data(), 1, pixels.size(), frames_.get()) != pixels.size() ||
        std::fflush(frames_.get()) != 0) {
        return "cannot write " + framesPath + ": " + std::strerror(errno);
    }
    if (!isLast(frame)) {
        return "";
    }
    // Closed by hand because the deleter drops fclose's result; release() keeps the pointer from
    // closing the file a second time.
    const bool closed = std::fclose(frames_.release()) == 0;
    if (!closed) {
        return "cannot write " + framesPath + ": " + std::strerror(errno);
    }
    return writeFile(folder_ + "/done", "", 0);
}
