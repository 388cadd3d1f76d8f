// LD_PRELOAD library that keeps a live run of an unchanged GLUT program as a replay
// (replay_format.h; scripts/capture.sh). Every callback the program registers reaches it through
// a wrapper that notes what it receives and passes it on unchanged, and so do the clock and the
// window's geometry as glutGet gives them; the program's pointer warps are noted and made. The
// replay is written when the program ends: at exit (Esc, the window closed), or on SIGINT,
// SIGTERM or SIGHUP, after which the process ends by that signal as it would have.
//
// Settings, from the environment:
//   CAPTURE_REPLAY    the replay's file (written beside it, then moved in place)
//   CAPTURE_PROGRAM   the program's name, for the replay's first line
//   CAPTURE_LAST_FRAME   for tests: also write the last whole frame's pixels there (RGB rows,
//                     bottom-up, as the frame recorder reads them)

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "replay_format.h"
#include "replay_geometry.h"
#include "replay_writer.h"

namespace {

using KeyFn = void (*)(unsigned char, int, int);
using SpecialFn = void (*)(int, int, int);
using PointFn = void (*)(int, int);
using StateFn = void (*)(int);

struct Timer {
    long id;
    StateFn callback;
    int value;
};

// Made once and never freed: the exit and signal paths use them after static destructors may
// have run.
struct Capture {
    ReplayWriter writer;
    void (*display)() = nullptr;
    KeyFn keyboard = nullptr;
    KeyFn keyboardUp = nullptr;
    SpecialFn special = nullptr;
    SpecialFn specialUp = nullptr;
    PointFn passiveMotion = nullptr;
    PointFn motion = nullptr;
    StateFn entry = nullptr;
    StateFn windowStatus = nullptr;
    std::vector<Timer> timers;  // pending, by registration
    long timersAdded = 0;
    std::string lastFramePath;
    std::vector<unsigned char> lastFrame;
    unsigned int lastWidth = 0;
    unsigned int lastHeight = 0;
};

Capture* capture = nullptr;

template <typename Fn>
Fn real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "capture: no %s to wrap\n", name);
        _exit(2);
    }
    return reinterpret_cast<Fn>(f);
}

void say(const char* message) {
    const char prefix[] = "capture: ";
    ssize_t ignored = write(2, prefix, sizeof prefix - 1);
    ignored = write(2, message, std::strlen(message));
    ignored = write(2, "\n", 1);
    static_cast<void>(ignored);
}

void endBySignal(int signal) {
    if (const char* failure = capture->writer.finish()) {
        say(failure);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void writeLastFrame() {
    if (capture->lastFramePath.empty() || capture->lastFrame.empty()) {
        return;
    }
    std::FILE* f = std::fopen(capture->lastFramePath.c_str(), "wb");
    const bool written =
        f != nullptr && std::fwrite(capture->lastFrame.data(), 1, capture->lastFrame.size(), f) ==
                            capture->lastFrame.size();
    if (f == nullptr || std::fclose(f) != 0 || !written) {
        say("could not write the last frame's pixels");
    }
}

void endAtExit() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    writeLastFrame();
    if (const char* failure = capture->writer.finish()) {
        char message[256];
        std::snprintf(
            message, sizeof message, "%s%s%s", failure,
            capture->writer.finishErrno() != 0 ? ": " : "",
            capture->writer.finishErrno() != 0 ? std::strerror(capture->writer.finishErrno()) : "");
        say(message);
        _exit(2);
    }
}

__attribute__((constructor)) void startCapture() {
    const char* path = std::getenv("CAPTURE_REPLAY");
    const char* program = std::getenv("CAPTURE_PROGRAM");
    if (path == nullptr || *path == '\0' || program == nullptr || *program == '\0') {
        say("CAPTURE_REPLAY and CAPTURE_PROGRAM must be set");
        _exit(2);
    }
    capture = new Capture;
    std::string error;
    if (!capture->writer.open(path, program, &error)) {
        say(error.c_str());
        _exit(2);
    }
    if (const char* last = std::getenv("CAPTURE_LAST_FRAME")) {
        capture->lastFramePath = last;
    }
    std::atexit(endAtExit);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        // A signal the caller told the program to ignore (nohup) stays ignored.
        if (now.sa_handler == SIG_DFL) {
            struct sigaction ours {};
            ours.sa_handler = endBySignal;
            sigemptyset(&ours.sa_mask);
            sigaction(signal, &ours, nullptr);
        }
    }
}

void capturedDisplay() {
    capture->display();
    capture->writer.endFrame();
}

void capturedKeyboard(unsigned char key, int x, int y) {
    capture->writer.key('k', key, x, y);
    capture->keyboard(key, x, y);
}
void capturedKeyboardUp(unsigned char key, int x, int y) {
    capture->writer.key('u', key, x, y);
    capture->keyboardUp(key, x, y);
}
void capturedSpecial(int key, int x, int y) {
    capture->writer.key('s', key, x, y);
    capture->special(key, x, y);
}
void capturedSpecialUp(int key, int x, int y) {
    capture->writer.key('S', key, x, y);
    capture->specialUp(key, x, y);
}
void capturedPassiveMotion(int x, int y) {
    capture->writer.pointer(false, x, y);
    capture->passiveMotion(x, y);
}
void capturedMotion(int x, int y) {
    capture->writer.pointer(true, x, y);
    capture->motion(x, y);
}
void capturedEntry(int state) {
    capture->writer.entry(state);
    capture->entry(state);
}
void capturedWindowStatus(int state) {
    capture->writer.status(state);
    capture->windowStatus(state);
}

void capturedTimer(int id) {
    std::vector<Timer>& timers = capture->timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].id == id) {
            const Timer timer = timers[i];
            timers.erase(timers.begin() + static_cast<long>(i));
            capture->writer.timer(static_cast<int>(i));
            timer.callback(timer.value);
            return;
        }
    }
}

// Registers wrapped in place of callback, or nothing for a null one.
template <typename Fn>
void pass(const char* name, Fn callback, Fn wrapped, Fn* kept) {
    *kept = callback;
    real<void (*)(Fn)>(name)(callback != nullptr ? wrapped : nullptr);
}

}  // namespace

extern "C" {

void glutDisplayFunc(void (*callback)()) {
    pass("glutDisplayFunc", callback, capturedDisplay, &capture->display);
}
void glutKeyboardFunc(KeyFn callback) {
    pass("glutKeyboardFunc", callback, capturedKeyboard, &capture->keyboard);
}
void glutKeyboardUpFunc(KeyFn callback) {
    pass("glutKeyboardUpFunc", callback, capturedKeyboardUp, &capture->keyboardUp);
}
void glutSpecialFunc(SpecialFn callback) {
    pass("glutSpecialFunc", callback, capturedSpecial, &capture->special);
}
void glutSpecialUpFunc(SpecialFn callback) {
    pass("glutSpecialUpFunc", callback, capturedSpecialUp, &capture->specialUp);
}
void glutPassiveMotionFunc(PointFn callback) {
    pass("glutPassiveMotionFunc", callback, capturedPassiveMotion, &capture->passiveMotion);
}
void glutMotionFunc(PointFn callback) {
    pass("glutMotionFunc", callback, capturedMotion, &capture->motion);
}
void glutEntryFunc(StateFn callback) {
    pass("glutEntryFunc", callback, capturedEntry, &capture->entry);
}
void glutWindowStatusFunc(StateFn callback) {
    pass("glutWindowStatusFunc", callback, capturedWindowStatus, &capture->windowStatus);
}

void glutTimerFunc(unsigned int delayMs, StateFn callback, int value) {
    const long id = capture->timersAdded++;
    capture->timers.push_back({id, callback, value});
    static const auto realTimer = real<void (*)(unsigned int, StateFn, int)>("glutTimerFunc");
    realTimer(delayMs, capturedTimer, static_cast<int>(id));
}

void glutWarpPointer(int x, int y) {
    capture->writer.warp(x, y);
    static const auto realWarp = real<void (*)(int, int)>("glutWarpPointer");
    realWarp(x, y);
}

int glutGet(GLenum query) {
    static const auto realGet = real<int (*)(GLenum)>("glutGet");
    const int value = realGet(query);
    if (query == GLUT_ELAPSED_TIME) {
        capture->writer.clock(value);
    } else if (const int which = replayGeometryOf(query); which >= 0) {
        capture->writer.geometry(which, value);
    }
    return value;
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    if (!capture->lastFramePath.empty()) {
        unsigned int width = 0;
        unsigned int height = 0;
        glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
        capture->lastFrame.resize(static_cast<size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB,
                     GL_UNSIGNED_BYTE, capture->lastFrame.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    static const auto realSwap = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    realSwap(display, drawable);
}

}  // extern "C"
