// The keyboard focus on X, asked of the server on the toolkit's own connection (the GL context's
// display and window; freeglut does not report focus changes). The answer is kept for 20 ms, so
// the 1 ms camera tick costs at most 50 round trips a second.
//
// The focus is either our window, nothing, or a window whose keys go to the window under the
// pointer: PointerRoot (the focus mode of a server without a window manager, as under Xvfb), or
// a window that holds ours (a window manager's frame). Then ours has the keys while the pointer
// is over it.
//
// Not seen: a grab of the keyboard by another program, which leaves the focus where it was. A
// screen locker that grabs also covers the window, which the window-status callback reports.

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "window_focus.h"

namespace {

constexpr int kRecheckMs = 20;

bool asked = false;  // an answer has been had from the server
bool answer = true;  // its latest answer
int askedAtMs = 0;   // glutGet(GLUT_ELAPSED_TIME) when it was had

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
    if (!asked || now - askedAtMs >= kRecheckMs || now < askedAtMs) {
        answer = askServer();
        asked = true;
        askedAtMs = now;
    }
    return answer;
}
