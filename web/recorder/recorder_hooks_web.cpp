// The page's frame-exact mode: the web twin of the desktop recorder (tools/recorder/), which
// scripts/record.sh preloads. When the page's address gives recorder options
// (query_options.h), the program runs as it does there: it stands between the program and
// GLUT (each function below is linked in place of the one the program calls, with --wrap), the
// key script, the timers and GLUT's elapsed time are those of FrameInputs, delivered at the start
// of each frame, and the frames chosen are read back at the buffer swap and handed to the page
// (recording_pre.js). After the last chosen frame the program stops drawing.
//
// Frames still come on the browser's animation frames, one program frame to each, but nothing a
// frame shows depends on when it comes: no key, pointer, focus or visibility event of the browser
// reaches the program, and the script's pointer moves reach the page's pointer layer as a drag
// of that many pixels, which it counts as the desktop's counts the motion between warps.
// Without options every function goes to the page's replay (page_replay.h), which keeps the live
// run and plays a replay given to the page; and each frame's display callback is timed (the
// program's WebAssembly and the WebGL calls it makes), for scripts/fps-web.sh.

#include <GL/freeglut.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame_inputs.h"
#include "frame_pixels_web.h"
#include "page_replay.h"
#include "query_options.h"
#include "real_functions.h"

using MouseCallback = em_mouse_callback_func;

namespace {

// The page's side (recording_pre.js): the query's options, the program's name, and where the
// frames and the end of the run go.
// clang-format off
EM_JS(int, pageOptionCount, (), { return emberRecordingQuery().length; });
EM_JS(char*, pageOptionPart, (int index, int part),
      { return allocateUTF8(emberRecordingQuery()[index][part]); });
EM_JS(char*, pageProgram, (), { return allocateUTF8(emberRecordingProgram()); });
EM_JS(void, pageFrame, (long frame, const unsigned char* rgb, int width, int height), {
    emberRecordingFrame(frame, HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
EM_JS(void, pageStart, (long first, long last, long every, double msPerFrame),
      { emberRecordingStart(first, last, every, msPerFrame); });
EM_JS(void, pageEnd, (long frame), { emberRecordingEnd(frame); });
EM_JS(void, pageFail, (const char* message), { emberRecordingFail(UTF8ToString(message)); });
EM_JS(void, meterFrame, (double displayMs), { emberFrameMeterAdd(displayMs); });
// clang-format on

std::string takeString(char* text) {
    std::string value(text);
    std::free(text);
    return value;
}

Query pageQuery() {
    Query query;
    const int count = pageOptionCount();
    for (int i = 0; i < count; ++i) {
        query.emplace_back(takeString(pageOptionPart(i, 0)), takeString(pageOptionPart(i, 1)));
    }
    return query;
}

struct Recording {
    RecordingOptions options;
    FrameInputs inputs;
    long framesStarted = 0;
    bool ended = false;
    // The page pointer layer's motion handler, which the script's moves are handed to.
    MouseCallback mouseMove = nullptr;
    void* mouseMoveData = nullptr;
    int pointerX = 0;  // where FrameInputs last put the pointer
    int pointerY = 0;

    explicit Recording(RecordingOptions o)
        : options(std::move(o)), inputs(options.script, options.frames.msPerFrame) {}
};

std::unique_ptr<Recording> recording;
void (*programDisplay)() = nullptr;

// Moves to (x, y) reach the page's pointer layer as a drag by the difference.
void scriptedMotion(int x, int y) {
    Recording& r = *recording;
    EmscriptenMouseEvent event{};
    event.movementX = x - r.pointerX;
    event.movementY = y - r.pointerY;
    event.buttons = 1;
    r.pointerX = x;
    r.pointerY = y;
    if (r.mouseMove != nullptr) {
        r.mouseMove(EMSCRIPTEN_EVENT_MOUSEMOVE, &event, r.mouseMoveData);
    }
}

__attribute__((constructor)) void readOptions() {
    const Query query = pageQuery();
    const std::string program = takeString(pageProgram());
    if (!wantsRecording(query)) {
        page_replay::start(program);
        return;
    }
    RecordingOptions options;
    std::string error;
    if (page_replay::replayGiven()) {
        pageFail("a replay is not played with the frame-exact options");
        return;
    }
    if (!readRecordingOptions(program, query, &options, &error)) {
        pageFail(error.c_str());
        return;
    }
    recording = std::make_unique<Recording>(std::move(options));
    recording->inputs.passiveMotion = scriptedMotion;
    const RecordingFrames& f = recording->options.frames;
    pageStart(f.first, f.last, f.every, f.msPerFrame);
}

void meteredDisplay() {
    if (recording) {
        Recording& r = *recording;
        if (r.ended) {
            return;
        }
        r.inputs.startFrame(++r.framesStarted);
    } else {
        page_replay::beforeDisplay();
    }
    const double start = emscripten_get_now();
    programDisplay();
    meterFrame(emscripten_get_now() - start);
    if (!recording) {
        page_replay::afterDisplay();
    }
}

}  // namespace

extern "C" {

void __wrap_glutDisplayFunc(void (*callback)()) {
    programDisplay = callback;
    __real_glutDisplayFunc(callback != nullptr ? meteredDisplay : nullptr);
}

void __wrap_glutKeyboardFunc(KeyFn callback) {
    if (!recording) {
        page_replay::keyboardFunc(callback);
        return;
    }
    recording->inputs.keyboard = callback;
}

void __wrap_glutKeyboardUpFunc(KeyFn callback) {
    if (!recording) {
        page_replay::keyboardUpFunc(callback);
        return;
    }
    recording->inputs.keyboardUp = callback;
}

// A program that follows GLUT's motion gets the script's moves there, as on the desktop.
void __wrap_glutPassiveMotionFunc(MotionFn callback) {
    if (!recording) {
        page_replay::passiveMotionFunc(callback);
        return;
    }
    recording->inputs.passiveMotion = callback != nullptr ? callback : scriptedMotion;
}

// No button is ever held.
void __wrap_glutMotionFunc(MotionFn callback) {
    if (!recording) {
        page_replay::motionFunc(callback);
    }
}

void __wrap_glutTimerFunc(unsigned int delayMs, TimerFn callback, int value) {
    if (!recording) {
        page_replay::timerFunc(delayMs, callback, value);
        return;
    }
    recording->inputs.addTimer(delayMs, callback, value);
}

int __wrap_glutGet(GLenum query) {
    if (!recording) {
        return page_replay::get(query);
    }
    if (query == GLUT_ELAPSED_TIME) {
        return recording->inputs.elapsedMs();
    }
    return __real_glutGet(query);
}

// The page is never hidden or covered for the program: a frame it does not see is not drawn.
void __wrap_glutWindowStatusFunc(StatusFn callback) {
    if (!recording) {
        page_replay::windowStatusFunc(callback);
    }
}

// The frame-exact run's key script has no special keys.
void __wrap_glutSpecialFunc(page_replay::SpecialFn callback) {
    if (!recording) {
        page_replay::specialFunc(callback);
    }
}

void __wrap_glutSpecialUpFunc(page_replay::SpecialFn callback) {
    if (!recording) {
        page_replay::specialUpFunc(callback);
    }
}

void __wrap_glutSwapBuffers() {
    __real_glutSwapBuffers();
    if (!recording) {
        return;
    }
    Recording& r = *recording;
    const long frame = r.framesStarted;
    const RecordingFrames& f = r.options.frames;
    if (frame >= f.first && frame <= f.last && (frame - f.first) % f.every == 0) {
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> rgb = readFramePixels(&width, &height);
        pageFrame(frame, rgb.data(), width, height);
    }
    if (frame >= f.last) {
        r.ended = true;
        pageEnd(frame);
    }
}

// The browser's pointer, touch and focus events: in a frame-exact run the script's pointer is the
// only one, and the page keeps the keyboard.
EMSCRIPTEN_RESULT __wrap_emscripten_set_mousemove_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_mouse_callback_func callback,
    pthread_t thread) {
    if (!recording) {
        return page_replay::mouseCallback(EMSCRIPTEN_EVENT_MOUSEMOVE, target, data, capture,
                                          callback, thread);
    }
    recording->mouseMove = callback;
    recording->mouseMoveData = data;
    return EMSCRIPTEN_RESULT_SUCCESS;
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_click_callback_on_thread(const char* target, void* data,
                                                                 EM_BOOL capture,
                                                                 em_mouse_callback_func callback,
                                                                 pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::mouseCallback(EMSCRIPTEN_EVENT_CLICK, target, data, capture,
                                                  callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchstart_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::touchCallback(EMSCRIPTEN_EVENT_TOUCHSTART, target, data,
                                                  capture, callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchmove_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::touchCallback(EMSCRIPTEN_EVENT_TOUCHMOVE, target, data, capture,
                                                  callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchend_callback_on_thread(const char* target, void* data,
                                                                    EM_BOOL capture,
                                                                    em_touch_callback_func callback,
                                                                    pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::touchCallback(EMSCRIPTEN_EVENT_TOUCHEND, target, data, capture,
                                                  callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchcancel_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::touchCallback(EMSCRIPTEN_EVENT_TOUCHCANCEL, target, data,
                                                  capture, callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_focus_callback_on_thread(const char* target, void* data,
                                                                 EM_BOOL capture,
                                                                 em_focus_callback_func callback,
                                                                 pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::focusCallback(EMSCRIPTEN_EVENT_FOCUS, target, data, capture,
                                                  callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_blur_callback_on_thread(const char* target, void* data,
                                                                EM_BOOL capture,
                                                                em_focus_callback_func callback,
                                                                pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS
                     : page_replay::focusCallback(EMSCRIPTEN_EVENT_BLUR, target, data, capture,
                                                  callback, thread);
}

}  // extern "C"
