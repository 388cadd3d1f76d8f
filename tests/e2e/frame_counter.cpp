#include "frame_counter.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <stdexcept>

namespace e2e {

FrameCounter::FrameCounter(Display* display, unsigned long window) : display_(display) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &eventBase, &errorBase)) {
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    notifyEvent_ = eventBase + XDamageNotify;
    // One report until the damage is taken away again: a read then sees one frame, however many
    // were drawn since the last, never the several rectangles of one.
    damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
}

long FrameCounter::frames() {
    XEvent event;
    bool drawn = false;
    while (XCheckTypedEvent(display_, notifyEvent_, &event)) {
        drawn = true;
    }
    if (drawn) {
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        ++frames_;
    }
    return frames_;
}

}  // namespace e2e
