/*
 * Reads a rectangle of a window into an RGB image, three bytes a pixel, through a shared-memory
 * image when that works and through XGetImage otherwise. read() picks the path, attach() keeps one
 * shared image for as long as the requested size stays the same, and copyInto() turns either kind
 * of XImage into bytes at the given place in the target. Once attach() has failed, the object
 * stays with XGetImage. attach() recognises a refusal by the count of X errors, so the counting
 * handler has to be installed before the first read.
 */
#include "x_capture.h"

#include "x_errors.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace e2e {

namespace {

// One colour channel of a pixel value, scaled to 0..255.
struct Channel {
    // Splits a mask into position and range: 0xff0000 gives shift 16 and top 255, and 0x07e0 gives
    // shift 5 and top 63. An empty mask gets top 1, so that the scaling never divides by zero.
    explicit Channel(unsigned long mask) {
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        top = mask == 0 ? 1 : mask;
    }
    uint8_t operator()(unsigned long pixel) const {
        unsigned long value = (pixel >> shift) & top;
        // With top 63, a value of 63 becomes 255 and 31 becomes 31 * 255 / 63 = 125.
        return static_cast<uint8_t>(top == 255 ? value : value * 255 / top);
    }
    int shift = 0;
    unsigned long top = 1;
};

// Nothing is clipped here: the rectangle at (x, y) must fit inside image, whose rgb must already
// have its full size.
void copyInto(XImage* from, int x, int y, Image* image) {
    const Channel red(from->red_mask);
    const Channel green(from->green_mask);
    const Channel blue(from->blue_mask);
    // The usual 24-bit screen keeps a pixel in 32 bits: read them directly, XGetPixel is slow.
    bool direct = from->bits_per_pixel == 32 && from->byte_order == LSBFirst;
    for (int row = 0; row < from->height; ++row) {
        uint8_t* out = image->rgb.data() +
                       (static_cast<size_t>(y + row) * image->width + static_cast<size_t>(x)) * 3;
        const uint8_t* in = reinterpret_cast<const uint8_t*>(from->data) +
                            static_cast<size_t>(row) * from->bytes_per_line;
        for (int column = 0; column < from->width; ++column) {
            unsigned long pixel = 0;
            if (direct) {
                const uint8_t* p = in + static_cast<size_t>(column) * 4;
                pixel =
                    p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
            } else {
                pixel = XGetPixel(from, column, row);
            }
            *out++ = red(pixel);
            *out++ = green(pixel);
            *out++ = blue(pixel);
        }
    }
}

}  // namespace

WindowCapture::WindowCapture(Display* display) : display_(display) {
    useShm_ = XShmQueryExtension(display_) != 0;
}

WindowCapture::~WindowCapture() {
    detach();
}

bool WindowCapture::attach(int width, int height) {
    // XShmGetImage takes no size and fills the whole shared image, so only an exact match can be
    // used again.
    if (shmImage_ != nullptr && shmImage_->width == width && shmImage_->height == height) {
        return true;
    }
    detach();
    Screen* screen = DefaultScreenOfDisplay(display_);
    shmImage_ =
        XShmCreateImage(display_, DefaultVisualOfScreen(screen),
                        static_cast<unsigned>(DefaultDepthOfScreen(screen)), ZPixmap, nullptr,
                        &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (shmImage_ == nullptr) {
        return false;
    }
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shmImage_->bytes_per_line) * height,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
        return false;
    }
    void* memory = shmat(segment_.shmid, nullptr, 0);
    // Marked for removal at once: the segment goes when both sides detach, even if the test dies.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) {
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
        return false;
    }
    segment_.shmaddr = shmImage_->data = static_cast<char*>(memory);
    segment_.readOnly = False;
    // Drops errors counted earlier, so that the count read below belongs to this attach alone.
    takeXErrors();
    bool attached = XShmAttach(display_, &segment_) != 0;
    // XShmAttach only queues the request. The round trip makes a refusal arrive before the count
    // is read.
    XSync(display_, False);
    if (!attached || takeXErrors() > 0) {
        shmdt(segment_.shmaddr);
        shmImage_->data = nullptr;
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
        return false;
    }
    return true;
}

void WindowCapture::detach() {
    if (shmImage_ == nullptr) {
        return;
    }
    XShmDetach(display_, &segment_);
    // The server has let go of the segment before this side unmaps it.
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    shmImage_->data = nullptr;
    XDestroyImage(shmImage_);
    shmImage_ = nullptr;
}

bool WindowCapture::read(Window window, int x, int y, int width, int height, Image* image) {
    if (useShm_ && !attach(width, height)) {
        // A server that cannot share memory with us (another machine, say): use the socket.
        useShm_ = false;
    }
    if (useShm_) {
        if (XShmGetImage(display_, window, shmImage_, x, y, AllPlanes) == 0) {
            return false;
        }
        copyInto(shmImage_, x, y, image);
        return true;
    }
    XImage* shot = XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return false;
    }
    copyInto(shot, x, y, image);
    XDestroyImage(shot);
    return true;
}

}  // namespace e2e
