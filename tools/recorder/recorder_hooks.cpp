// LD_PRELOAD library that records an unchanged GLUT program frame by frame (scripts/record.sh).
// It stands between the program and freeglut: the program's display callback is wrapped so that
// the key script, warp events and timers are delivered at the start of each frame; keyboard,
// pointer and timer registrations never reach freeglut, so nothing from the X server or the wall
// clock can change what a frame shows; every buffer swap ends a frame, which is read back when
// chosen, and after the last chosen frame the process exits.
//
// Settings, all from the environment (record.sh checks its own options before setting them):
//   RECORDER_FOLDER   where the frames go, and how (see frame_capture.h)
//   RECORDER_FIRST, RECORDER_LAST, RECORDER_EVERY   the chosen frames
//   RECORDER_MS_PER_FRAME   the frame clock's advance, milliseconds per frame; the last frame's
//                     clock must fit GLUT's int of milliseconds
//   RECORDER_KEYS     the key script (key_script.h), may be empty
//   RECORDER_KEYS_FILE   if set and not empty, a file to read the key script from instead (a
//                     script may be longer than the environment can hold); trailing line ends
//                     are ignored

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame_capture.h"
#include "frame_inputs.h"
#include "key_script.h"
#include "recorder_preload.h"

namespace {

std::unique_ptr<FrameInputs> inputs;
std::unique_ptr<FrameCapture> capture;
void (*programDisplay)() = nullptr;
long framesStarted = 0;
long framesSwapped = 0;

using recorder_preload::fail;
using recorder_preload::real;

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        fail(std::string(name) + " is not set");
    }
    return value;
}

long positiveSetting(const char* name) {
    const std::string text = setting(name);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 1) {
        fail(std::string(name) + " must be a whole number from 1");
    }
    return value;
}

std::string keyScript() {
    const char* path = std::getenv("RECORDER_KEYS_FILE");
    if (path == nullptr || *path == '\0') {
        return setting("RECORDER_KEYS");
    }
    std::string script;
    std::string error;
    if (!readKeyScriptFile(path, &script, &error)) {
        fail(error);
    }
    return script;
}

__attribute__((constructor)) void loadSettings() {
    std::vector<ScriptEvent> script;
    std::string error;
    if (!parseKeyScript(keyScript(), &script, &error)) {
        fail(error);
    }
    const long last = positiveSetting("RECORDER_LAST");
    const std::string msText = setting("RECORDER_MS_PER_FRAME");
    char* end = nullptr;
    const double msPerFrame = std::strtod(msText.c_str(), &end);
    if (msText.empty() || *end != '\0' || !(msPerFrame > 0.0)) {
        fail("RECORDER_MS_PER_FRAME must be a positive number of milliseconds");
    }
    if (!frameClockFits(msPerFrame, last)) {
        fail("the last frame would come after " + std::to_string(INT_MAX) +
             " ms on the program's clock (RECORDER_MS_PER_FRAME x RECORDER_LAST)");
    }
    inputs = std::make_unique<FrameInputs>(std::move(script), msPerFrame);
    capture = std::make_unique<FrameCapture>(setting("RECORDER_FOLDER"),
                                             positiveSetting("RECORDER_FIRST"), last,
                                             positiveSetting("RECORDER_EVERY"));
}

void recordedDisplay() {
    inputs->startFrame(++framesStarted);
    programDisplay();
}

}  // namespace

extern "C" {

void glutDisplayFunc(void (*callback)()) {
    programDisplay = callback;
    real<void (*)(void (*)())>("glutDisplayFunc")(callback != nullptr ? recordedDisplay : nullptr);
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    inputs->keyboard = callback;
}

void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) {
    inputs->keyboardUp = callback;
}

void glutPassiveMotionFunc(void (*callback)(int, int)) {
    inputs->passiveMotion = callback;
}

// No button is ever held and the pointer never leaves the window.
void glutMotionFunc(void (*)(int, int)) {}
void glutEntryFunc(void (*)(int)) {}

void glutWarpPointer(int x, int y) {
    inputs->warpPointer(x, y);
}

void glutTimerFunc(unsigned int delayMs, void (*callback)(int), int value) {
    inputs->addTimer(delayMs, callback, value);
}

int glutGet(GLenum query) {
    if (query == GLUT_ELAPSED_TIME) {
        return inputs->elapsedMs();
    }
    static const auto realGet = real<int (*)(GLenum)>("glutGet");
    return realGet(query);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    const long frame = ++framesSwapped;
    if (frame != framesStarted) {
        fail("a buffer swap outside the display callback");
    }
    if (capture->wants(frame)) {
        const std::string error = capture->capture(frame, display, drawable);
        if (!error.empty()) {
            fail(error);
        }
    }
    static const auto realSwap = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    realSwap(display, drawable);
    if (capture->isLast(frame)) {
        std::fflush(stdout);
        std::exit(0);
    }
}

}  // extern "C"
