#pragma once

// The test's own connection to the private X server: finds a program's window by its title,
// sends it keys and pointer motion through XTest, and reads back what it shows.

#include "image.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Xlib's macros (None, Bool, Status) break GoogleTest's headers, so Xlib stays in the .cpp.
struct _XDisplay;

namespace e2e {

class WindowCapture;
class FrameCounter;

// An X window id (Xlib's Window).
using WindowId = unsigned long;

struct WindowGeometry {
    int x = 0;  // top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

class XClient {
public:
    // Connects to display; throws std::runtime_error when it cannot.
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // A viewable window titled title, or 0 when there is none yet.
    WindowId findWindow(const std::string& title);
    // Polls findWindow until timeout, or until worthWaiting() turns false (the program that would
    // show it has ended); 0 when the window did not show.
    WindowId waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                           const std::function<bool()>& worthWaiting);
    // Size and place on the screen; all 0 when the window is gone.
    WindowGeometry geometry(WindowId window);

    // There is no window manager: keys go to the focus window, which must be set first.
    void focus(WindowId window);

    // Moves the window's top-left corner to (x, y) on the screen, as a window manager or the user
    // would; with no window manager the server obeys at once.
    void move(WindowId window, int x, int y);
    // A window of the test's own, shown at (x, y) above the others: somewhere else for the
    // keyboard to go, or a cover over a program's window.
    WindowId createWindow(int x, int y, int width, int height);

    // Grabs the keyboard for the test's own connection, as a launcher or a screen locker does:
    // every key goes to the test until ungrabKeyboard(). False when the grab did not take.
    bool grabKeyboard();
    void ungrabKeyboard();

    // Presses or releases the key of an ASCII character, with Shift for characters on the
    // shifted level ("R"). Escape is '\x1b'.
    void pressChar(char c);
    void releaseChar(char c);
    // Press and release.
    void tapChar(char c);

    // Moves the pointer by (dx, dy) pixels, as a mouse does.
    void movePointerBy(int dx, int dy);
    // The pointer's position relative to window's top-left corner.
    void pointerIn(WindowId window, int* x, int* y);

    // Asks for a new size, as a window manager would; the program sees it as a reshape.
    void resize(WindowId window, int width, int height);
    // Hides and shows the window, as minimising and restoring it do.
    void unmap(WindowId window);
    void map(WindowId window);

    // The window's current contents, black where it lies off the screen; false when the window
    // is gone.
    bool grab(WindowId window, Image* image);

    // Counts the frames the window shows from now on.
    std::unique_ptr<FrameCounter> countFrames(WindowId window);

private:
    struct Key {
        unsigned int code = 0;
        bool shifted = false;
    };
    Key keyFor(char c);
    void sendKey(char c, bool press);

    _XDisplay* display_ = nullptr;
    std::unique_ptr<WindowCapture> capture_;
};

}  // namespace e2e
