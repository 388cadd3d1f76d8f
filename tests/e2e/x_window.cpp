/*
 * Drives a program's window over the test's own X connection: finds it by title, sends input
 * through XTest, and reads its geometry and pixels back. The constructor installs the counting
 * error handler before it opens the display, so a request for a window that has vanished fails
 * instead of ending the test. Methods that change something on the server end in XSync, so the
 * server has handled the request when they return. grab() works out which part of the window is on
 * the screen and leaves the reading to WindowCapture, which uses the same connection.
 */
#include "x_window.h"

#include "frame_counter.h"
#include "x_capture.h"
#include "x_errors.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

namespace {

bool titled(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    bool same = title == name;
    XFree(name);
    return same;
}

// IsViewable asks for more than a mapped window: its ancestors must be mapped too.
bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Searches depth first: a matching child wins over its own descendants, and those over the next
// sibling. A window that vanishes during the walk makes its query fail and counts as having no
// match below it.
Window findBelow(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return 0;
    }
    // The copy lets Xlib's list be freed here, before the recursion and the early returns.
    std::vector<Window> list(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    for (Window child : list) {
        if (titled(display, child, title) && viewable(display, child)) {
            return child;
        }
        if (Window found = findBelow(display, child, title)) {
            return found;
        }
    }
    return 0;
}

}  // namespace

XClient::XClient(const std::string& display) {
    countXErrors();
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to X display " + display);
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // The destructor does not run for a constructor that throws, so the connection is closed
        // by hand.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server on " + display + " has no XTEST extension");
    }
    capture_ = std::make_unique<WindowCapture>(display_);
}

std::unique_ptr<FrameCounter> XClient::countFrames(WindowId window) {
    return std::make_unique<FrameCounter>(display_, window);
}

XClient::~XClient() {
    // The capture still talks to the server when it detaches its shared memory, so it must go
    // before the connection closes.
    capture_.reset();
    XCloseDisplay(display_);
}

WindowId XClient::findWindow(const std::string& title) {
    return findBelow(display_, DefaultRootWindow(display_), title);
}

WindowId XClient::waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                                const std::function<bool()>& worthWaiting) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (WindowId window = findWindow(title)) {
            return window;
        }
        // The deadline is checked after the search, so even a timeout of zero looks for the window
        // once.
        if (std::chrono::steady_clock::now() >= deadline || !worthWaiting()) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowGeometry XClient::geometry(WindowId window) {
    WindowGeometry geometry;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return geometry;
    }
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    Window child = 0;
    // The attributes give a position relative to the parent window. Translating the window's own
    // (0, 0) to the root gives the place on the screen, whatever the nesting.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &geometry.x,
                          &geometry.y, &child);
    return geometry;
}

void XClient::focus(WindowId window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XClient::move(WindowId window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

WindowId XClient::createWindow(int x, int y, int width, int height) {
    Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                        static_cast<unsigned int>(width),
                                        static_cast<unsigned int>(height), 0, 0, 0);
    map(window);
    return window;
}

bool XClient::grabKeyboard() {
    const int result = XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    XSync(display_, False);
    return result == GrabSuccess;
}

void XClient::ungrabKeyboard() {
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
}

XClient::Key XClient::keyFor(char c) {
    // Keysyms of printable Latin-1 characters equal their codes, so 'R' is 0x52, but Escape has a
    // keysym of its own. The cast through unsigned char keeps a negative char from being
    // sign-extended.
    KeySym symbol = c == '\x1b' ? XK_Escape : static_cast<KeySym>(static_cast<unsigned char>(c));
    Key key;
    key.code = XKeysymToKeycode(display_, symbol);
    if (key.code == 0) {
        throw std::runtime_error(std::string("no key for character code ") +
                                 std::to_string(static_cast<int>(c)));
    }
    KeyCode code = static_cast<KeyCode>(key.code);
    // On a usual layout 'R' is found on level 1 of a key whose level 0 is 'r', so it needs Shift,
    // while 'r' matches level 0 and does not.
    key.shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol &&
                  XkbKeycodeToKeysym(display_, code, 0, 1) == symbol;
    return key;
}

// Shift goes down before the key and comes up after it, so it is held at both ends of the stroke.
void XClient::sendKey(char c, bool press) {
    Key key = keyFor(c);
    unsigned int shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (key.shifted && press) {
        XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display_, key.code, press ? True : False, CurrentTime);
    if (key.shifted && !press) {
        XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
}

void XClient::pressChar(char c) {
    sendKey(c, true);
}

void XClient::releaseChar(char c) {
    sendKey(c, false);
}

void XClient::tapChar(char c) {
    sendKey(c, true);
    sendKey(c, false);
}

void XClient::movePointerBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    XSync(display_, False);
}

void XClient::pointerIn(WindowId window, int* x, int* y) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display_, window, &root, &child, &rootX, &rootY, x, y, &buttons);
}

void XClient::resize(WindowId window, int width, int height) {
    XResizeWindow(display_, window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(display_, False);
}

void XClient::unmap(WindowId window) {
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void XClient::map(WindowId window) {
    XMapWindow(display_, window);
    XSync(display_, False);
}

bool XClient::grab(WindowId window, Image* image) {
    WindowGeometry where = geometry(window);
    if (where.width <= 0 || where.height <= 0) {
        return false;
    }
    // The server reads only the part of a window that lies on the screen, and a window without a
    // requested position sits at (-1, -1) when there is no window manager to place it.
    Screen* screen = DefaultScreenOfDisplay(display_);
    // Clips in window coordinates. A window 100 wide at x = -1 on a screen 1280 wide gives x0 = 1
    // and x1 = min(100, 1281) = 100, so 99 columns are read, starting at column 1.
    int x0 = std::max(0, -where.x);
    int y0 = std::max(0, -where.y);
    int x1 = std::min(where.width, WidthOfScreen(screen) - where.x);
    int y1 = std::min(where.height, HeightOfScreen(screen) - where.y);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    image->width = where.width;
    image->height = where.height;
    // Clears all pixels, since the read fills only the visible part and image may still hold an
    // earlier frame.
    image->rgb.assign(static_cast<size_t>(where.width) * where.height * 3, 0);
    return capture_->read(window, x0, y0, x1 - x0, y1 - y0, image);
}

}  // namespace e2e
