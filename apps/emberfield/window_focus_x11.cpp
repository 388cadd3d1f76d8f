// The keyboard focus on X, asked of the server on the toolkit's own connection (the GL context's
// display and window; freeglut does not report focus changes). The answer is kept for 20 ms, so
// the 1 ms camera tick costs at most 50 round trips a second.
//
// The focus is either our window, nothing, or a window whose keys go to the window under the
// pointer: PointerRoot (the focus mode of a server without a window manager, as under Xvfb), or
// a window that holds ours (a window manager's frame). Then ours has the keys while the pointer
// is over it.
//
// A grab of the keyboard by another program (a launcher, a screen locker, a window manager's
// window switcher) leaves the focus where it was, so the question above cannot see it. X reports
// it to the window as focus events: FocusOut with mode NotifyGrab when the grab starts, FocusIn
// with mode NotifyUngrab when it ends. freeglut reads the program's connection and selects no
// focus events, so they are read on a connection of this file's own, on which focus changes of
// the window are all that is selected.

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "elapsed_clock.h"
#include "window_focus.h"

namespace {

constexpr int kRecheckMs = 20;

bool asked = false;  // an answer has been had from the server
bool answer = true;  // its latest answer
int askedAtMs = 0;   // glutGet(GLUT_ELAPSED_TIME) when it was had

struct GrabWatch {
    bool opened = false;            // the connection has been tried
    Display* connection = nullptr;  // ours, or null when it could not be opened
    bool grabbed = false;           // another client holds the keyboard
};

GrabWatch grabWatch;

// Whether another client has held the keyboard at any moment since the last call: a grab that
// came and went in between still took the releases of the keys held meanwhile.
bool grabbedSinceLastLook(Display* display, Window window) {
    if (!grabWatch.opened) {
        grabWatch.opened = true;
        grabWatch.connection = XOpenDisplay(DisplayString(display));
        if (grabWatch.connection != nullptr) {
            XSelectInput(grabWatch.connection, window, FocusChangeMask);
            XFlush(grabWatch.connection);
        }
    }
    if (grabWatch.connection == nullptr) {
        return false;
    }
    bool grabbed = grabWatch.grabbed;
    while (XPending(grabWatch.connection) > 0) {
        XEvent event;
        XNextEvent(grabWatch.connection, &event);
        if (event.type == FocusOut && event.xfocus.mode == NotifyGrab) {
            grabWatch.grabbed = true;
            grabbed = true;
        } else if (event.type == FocusIn && event.xfocus.mode == NotifyUngrab) {
            grabWatch.grabbed = false;
        }
    }
    return grabbed;
}

bool pointerOver(Display* display, Window window) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    XWindowAttributes attributes;
    // False from XQueryPointer: the pointer is on another screen.
    return XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) &&
           XGetWindowAttributes(display, window, &attributes) && x >= 0 && y >= 0 &&
           x < attributes.width && y < attributes.height;
}

// Whether holder is one of window's ancestors.
bool holds(Display* display, Window holder, Window window) {
    Window at = window;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count)) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == holder) {
            return true;
        }
        if (parent == 0 || parent == root) {
            return false;
        }
        at = parent;
    }
}

bool askServer() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return true;
    }
    if (grabbedSinceLastLook(display, window)) {
        return false;
    }
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == window) {
        return true;
    }
    if (focus == None) {
        return false;
    }
    if (focus == PointerRoot || holds(display, focus, window)) {
        return pointerOver(display, window);
    }
    return false;
}

}  // namespace

bool windowHasKeyboardFocus() {
    const int now = glutGet(GLUT_ELAPSED_TIME);
    const int sinceAsked = msBetween(askedAtMs, now);
    if (!asked || sinceAsked >= kRecheckMs || sinceAsked < 0) {
        answer = askServer();
        asked = true;
        askedAtMs = now;
    }
    return answer;
}
