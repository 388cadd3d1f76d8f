#include "app_session.h"

#include "png_writer.h"
#include "wine_desktop.h"
#include "wine_programs.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

namespace e2e {

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};
// Starts of a Windows program, when the first found a wine desktop of another display.
constexpr int kWineStarts = 2;

std::string logBase(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(outputDir()) / "logs";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// On the sanitizer build E2E_PROGRAM_PRELOAD names the GL driver. Preloaded, it stays loaded
// until the process ends, so that LeakSanitizer's report at exit can name it (and lsan.supp match
// it) instead of showing an unknown, already unloaded module. The sanitizer's runtime then no
// longer comes first among the libraries, which it accepts when told.
std::vector<std::string> programEnvironment() {
    const std::string preload = E2E_PROGRAM_PRELOAD;
    if (preload.empty()) {
        return {};
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" + preload,
            "ASAN_OPTIONS=" + (asan != nullptr ? std::string(asan) + ":" : std::string()) +
                "verify_asan_link_order=0"};
}

std::string tail(const std::string& text, size_t length) {
    return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

}  // namespace

std::string outputDir() {
    return E2E_OUTPUT_DIR;
}

AppSession::AppSession(const std::string& programPath, const std::string& title,
                       const std::string& name, StdoutTo stdoutTo,
                       const std::vector<std::string>& environment)
    : name_(name),
      server_(XServer::findExecutable(), logBase(name) + ".xvfb.log"),
      x_(server_.display()) {
    const bool underWine = isWindowsProgram(programPath);
    std::vector<std::string> programEnv = programEnvironment();
    programEnv.insert(programEnv.end(), environment.begin(), environment.end());
    for (int start = 1;; ++start) {
        app_ = std::make_unique<AppProcess>(programPath, server_.display(), logBase(name), stdoutTo,
                                            programEnv);
        window_ = x_.waitForWindow(title, underWine ? kWineStartTimeout : kWaitTimeout,
                                   [this] { return app_->running(); });
        if (window_ != 0) {
            break;
        }
        // Wine's desktop process is shared: one of another display that came up after the
        // program's start checked for it (a late one of wine's boot) leaves the program no
        // screen. That is wine's, not the program's; it starts again once that desktop is gone.
        const std::string desktop = underWine ? wineDesktopElsewhere(server_.display()) : "";
        if (desktop.empty() || start == kWineStarts) {
            throw std::runtime_error(
                "no window titled \"" + title + "\" appeared; program " + app_->exitDescription() +
                "; stderr: " + tail(app_->errors(), 400) + (desktop.empty() ? "" : "; " + desktop));
        }
        app_.reset();
    }
    frames_ = x_.countFrames(window_);
}

void AppSession::tap(const std::string& keys) {
    x_.focus(window_);
    for (char key : keys) {
        x_.tapChar(key);
    }
}

void AppSession::press(char key) {
    x_.focus(window_);
    x_.pressChar(key);
}

void AppSession::release(char key) {
    x_.focus(window_);
    x_.releaseChar(key);
}

bool AppSession::grab() {
    // A failed read keeps the last good frame for the report.
    if (!x_.grab(window_, &next_)) {
        return false;
    }
    std::swap(frame_, next_);
    return true;
}

bool AppSession::waitFor(const std::function<bool(const Image&)>& condition,
                         std::chrono::milliseconds timeout, long frames) {
    const auto start = std::chrono::steady_clock::now();
    long seen = frames_->frames();
    const long enoughFrames = seen + frames;
    auto lastDrawn = start;
    for (;;) {
        if (grab() && condition(frame_)) {
            return true;
        }
        // Read at every turn: a read counts at most one frame.
        const long drawn = frames_->frames();
        const auto now = std::chrono::steady_clock::now();
        if (drawn != seen) {
            seen = drawn;
            lastDrawn = now;
        }
        if ((now - start >= timeout && drawn >= enoughFrames) ||
            now - lastDrawn >= timeout * kWaitLimit) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool AppSession::waitFrames(long frames) {
    long seen = frames_->frames();
    const long enough = seen + frames;
    auto lastDrawn = std::chrono::steady_clock::now();
    while (seen < enough) {
        std::this_thread::sleep_for(kPollInterval);
        const long drawn = frames_->frames();
        const auto now = std::chrono::steady_clock::now();
        if (drawn != seen) {
            seen = drawn;
            lastDrawn = now;
        } else if (now - lastDrawn >= kWaitTimeout * kWaitLimit) {
            return false;
        }
    }
    return true;
}

bool AppSession::waitForSteady(const std::function<bool(const Image&)>& condition, long holdFrames,
                               std::chrono::milliseconds timeout) {
    long heldFrom = -1;  // the frame count when the condition began to hold
    return waitFor(
        [&](const Image& frame) {
            const long drawn = frames_->frames();
            if (!condition(frame)) {
                heldFrom = -1;
                return false;
            }
            if (heldFrom < 0) {
                heldFrom = drawn;
            }
            return drawn - heldFrom >= holdFrames;
        },
        timeout);
}

bool AppSession::waitForOutput(
    const std::function<bool(const std::vector<std::string>&)>& condition,
    std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition(app_->outputLines())) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string AppSession::report(const std::string& tag) {
    std::string path =
        (std::filesystem::path(outputDir()) / "screenshots" / (name_ + "-" + tag + ".png"))
            .string();
    std::string shot = writePng(path, frame_) ? "screenshot: " + path : "no screenshot";
    // How far the program got: a wait that ran out on a slow machine shows few frames.
    std::string text = shot + "; " + std::to_string(frames_->frames()) + " frames drawn; program " +
                       app_->exitDescription();
    std::string errors = app_->errors();
    if (!errors.empty()) {
        text += "; stderr: " + tail(errors, 400);
    }
    return text;
}

}  // namespace e2e
