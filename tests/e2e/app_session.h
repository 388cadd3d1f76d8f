#pragma once

// One program under test on its own X server: the server, the program, the test's connection and
// the program's window, ended in reverse order when the session goes, whatever the test's outcome.
// Checks wait for conditions on the window's frames or the program's output, with deadlines.

#include "app_process.h"
#include "frame_counter.h"
#include "image.h"
#include "x_server.h"
#include "x_window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// Generous: a loaded machine draws these scenes at a tenth of their usual rate.
constexpr std::chrono::milliseconds kWaitTimeout{15000};
// The scenes advance one step per drawn frame, so a wait on a frame's condition also lasts until
// the window has shown this many frames since it began, however slowly the machine draws them;
// only a window that shows no new frame for the wait's time-out times kWaitLimit (a program that
// stopped drawing) ends it sooner.
constexpr long kWaitFrames = 200;
constexpr int kWaitLimit = 4;

class AppSession {
public:
    // Starts a server and the program on it, then waits for a viewable window titled title.
    // name is used for the log files; stdoutTo says where the program's output goes, and
    // environment (NAME=value entries) is set for the program. Throws std::runtime_error on
    // failure.
    AppSession(const std::string& programPath, const std::string& title, const std::string& name,
               StdoutTo stdoutTo = StdoutTo::File,
               const std::vector<std::string>& environment = {});

    AppProcess& app() { return *app_; }
    XClient& x() { return x_; }
    WindowId window() const { return window_; }

    // Focuses the window (keys are lost otherwise), then sends the keys one after another.
    void tap(const std::string& keys);
    void press(char key);
    void release(char key);

    // The frame most recently read by grab or waitFor.
    const Image& frame() const { return frame_; }
    // Reads the current frame; false when the window is gone.
    bool grab();

    // Reads frames every ~20 ms until condition holds for one (true), or (false) once the
    // timeout has passed and the window has shown `frames` frames since the wait began (a
    // condition that takes the scene more steps than kWaitFrames asks for them). frame() is then
    // the last frame read.
    bool waitFor(const std::function<bool(const Image&)>& condition,
                 std::chrono::milliseconds timeout = kWaitTimeout, long frames = kWaitFrames);
    // Like waitFor, but the condition must hold in every frame read while the window shows
    // `holdFrames` new frames in a row: the scene has settled in that state rather than passing
    // through it. A window that stops drawing never settles.
    bool waitForSteady(const std::function<bool(const Image&)>& condition, long holdFrames,
                       std::chrono::milliseconds timeout = kWaitTimeout);
    // Waits until the window has shown `frames` more frames: true, or false once it has shown
    // none for the wait's time-out times kWaitLimit (a program that stopped drawing).
    bool waitFrames(long frames);
    // Polls the program's complete output lines until condition holds or the deadline passes.
    bool waitForOutput(const std::function<bool(const std::vector<std::string>&)>& condition,
                       std::chrono::milliseconds timeout = kWaitTimeout);

    // Saves frame() as <build>/screenshots/<name>-<tag>.png and returns a text for a failure
    // message naming it, with the program's state and the end of its error output.
    std::string report(const std::string& tag);

private:
    std::string name_;
    XServer server_;
    XClient x_;
    std::unique_ptr<AppProcess> app_;
    WindowId window_ = 0;
    std::unique_ptr<FrameCounter> frames_;
    Image frame_;
    Image next_;
};

// The directory of screenshots and logs (the test's build folder).
std::string outputDir();

}  // namespace e2e
