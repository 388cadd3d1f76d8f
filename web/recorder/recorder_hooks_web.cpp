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
// Without options every function passes straight through, but for the frame meter: each frame's
// display callback is timed (the program's WebAssembly and the WebGL calls it makes), for
// scripts/fps-web.sh.

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame_inputs.h"
#include "query_options.h"

using KeyFn = void (*)(unsigned char, int, int);
using MotionFn = void (*)(int, int);
using TimerFn = void (*)(int);
using StatusFn = void (*)(int);
using MouseCallback = em_mouse_callback_func;

extern "C" {
void __real_glutDisplayFunc(void (*callback)());
void __real_glutKeyboardFunc(KeyFn callback);
void __real_glutKeyboardUpFunc(KeyFn callback);
void __real_glutPassiveMotionFunc(MotionFn callback);
void __real_glutMotionFunc(MotionFn callback);
void __real_glutTimerFunc(unsigned int delayMs, TimerFn callback, int value);
int __real_glutGet(GLenum query);
void __real_glutSwapBuffers();
void __real_glutWindowStatusFunc(StatusFn callback);
EMSCRIPTEN_RESULT __real_emscripten_set_mousemove_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_mouse_callback_func callback,
    pthread_t thread);
EMSCRIPTEN_RESULT __real_emscripten_set_click_callback_on_thread(const char*, void*, EM_BOOL,
                                                                 em_mouse_callback_func, pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_touchstart_callback_on_thread(const char*, void*, EM_BOOL,
                                                                      em_touch_callback_func,
                                                                      pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_touchmove_callback_on_thread(const char*, void*, EM_BOOL,
                                                                     em_touch_callback_func,
                                                                     pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_touchend_callback_on_thread(const char*, void*, EM_BOOL,
                                                                    em_touch_callback_func,
                                                                    pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_touchcancel_callback_on_thread(const char*, void*, EM_BOOL,
                                                                       em_touch_callback_func,
                                                                       pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_focus_callback_on_thread(const char*, void*, EM_BOOL,
                                                                 em_focus_callback_func, pthread_t);
EMSCRIPTEN_RESULT __real_emscripten_set_blur_callback_on_thread(const char*, void*, EM_BOOL,
                                                                em_focus_callback_func, pthread_t);
}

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

// Registers a browser event callback unless a recording runs, which hears no such event.
template <typename Callback>
EMSCRIPTEN_RESULT unlessRecording(EMSCRIPTEN_RESULT (*real)(const char*, void*, EM_BOOL, Callback,
                                                            pthread_t),
                                  const char* target, void* data, EM_BOOL capture,
                                  Callback callback, pthread_t thread) {
    return recording ? EMSCRIPTEN_RESULT_SUCCESS : real(target, data, capture, callback, thread);
}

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
    if (!wantsRecording(query)) {
        return;
    }
    RecordingOptions options;
    std::string error;
    if (!readRecordingOptions(takeString(pageProgram()), query, &options, &error)) {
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
    }
    const double start = emscripten_get_now();
    programDisplay();
    meterFrame(emscripten_get_now() - start);
}

// The drawing buffer as glReadPixels gives it on the desktop: RGB, rows bottom-up. The GL layer
// draws what it has gathered first (it would otherwise do so once the frame's task is over).
std::vector<unsigned char> readFrame(int* width, int* height) {
    glFlush();
    emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), width, height);
    const size_t pixels = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    std::vector<unsigned char> rgba(pixels * 4);
    emscripten_glReadPixels(0, 0, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return rgb;
}

}  // namespace

extern "C" {

void __wrap_glutDisplayFunc(void (*callback)()) {
    programDisplay = callback;
    __real_glutDisplayFunc(callback != nullptr ? meteredDisplay : nullptr);
}

void __wrap_glutKeyboardFunc(KeyFn callback) {
    if (!recording) {
        __real_glutKeyboardFunc(callback);
        return;
    }
    recording->inputs.keyboard = callback;
}

void __wrap_glutKeyboardUpFunc(KeyFn callback) {
    if (!recording) {
        __real_glutKeyboardUpFunc(callback);
        return;
    }
    recording->inputs.keyboardUp = callback;
}

// A program that follows GLUT's motion gets the script's moves there, as on the desktop.
void __wrap_glutPassiveMotionFunc(MotionFn callback) {
    if (!recording) {
        __real_glutPassiveMotionFunc(callback);
        return;
    }
    recording->inputs.passiveMotion = callback != nullptr ? callback : scriptedMotion;
}

// No button is ever held.
void __wrap_glutMotionFunc(MotionFn callback) {
    if (!recording) {
        __real_glutMotionFunc(callback);
    }
}

void __wrap_glutTimerFunc(unsigned int delayMs, TimerFn callback, int value) {
    if (!recording) {
        __real_glutTimerFunc(delayMs, callback, value);
        return;
    }
    recording->inputs.addTimer(delayMs, callback, value);
}

int __wrap_glutGet(GLenum query) {
    if (recording && query == GLUT_ELAPSED_TIME) {
        return recording->inputs.elapsedMs();
    }
    return __real_glutGet(query);
}

// The page is never hidden or covered for the program: a frame it does not see is not drawn.
void __wrap_glutWindowStatusFunc(StatusFn callback) {
    if (!recording) {
        __real_glutWindowStatusFunc(callback);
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
        const std::vector<unsigned char> rgb = readFrame(&width, &height);
        pageFrame(frame, rgb.data(), width, height);
    }
    if (frame >= f.last) {
        r.ended = true;
        pageEnd(frame);
    }
}

// The browser's pointer, touch and focus events: the script's pointer is the only one, and the
// page keeps the keyboard.
EMSCRIPTEN_RESULT __wrap_emscripten_set_mousemove_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_mouse_callback_func callback,
    pthread_t thread) {
    if (!recording) {
        return __real_emscripten_set_mousemove_callback_on_thread(target, data, capture, callback,
                                                                  thread);
    }
    recording->mouseMove = callback;
    recording->mouseMoveData = data;
    return EMSCRIPTEN_RESULT_SUCCESS;
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_click_callback_on_thread(const char* target, void* data,
                                                                 EM_BOOL capture,
                                                                 em_mouse_callback_func callback,
                                                                 pthread_t thread) {
    return unlessRecording(__real_emscripten_set_click_callback_on_thread, target, data, capture,
                           callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchstart_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return unlessRecording(__real_emscripten_set_touchstart_callback_on_thread, target, data,
                           capture, callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchmove_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return unlessRecording(__real_emscripten_set_touchmove_callback_on_thread, target, data,
                           capture, callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchend_callback_on_thread(const char* target, void* data,
                                                                    EM_BOOL capture,
                                                                    em_touch_callback_func callback,
                                                                    pthread_t thread) {
    return unlessRecording(__real_emscripten_set_touchend_callback_on_thread, target, data, capture,
                           callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_touchcancel_callback_on_thread(
    const char* target, void* data, EM_BOOL capture, em_touch_callback_func callback,
    pthread_t thread) {
    return unlessRecording(__real_emscripten_set_touchcancel_callback_on_thread, target, data,
                           capture, callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_focus_callback_on_thread(const char* target, void* data,
                                                                 EM_BOOL capture,
                                                                 em_focus_callback_func callback,
                                                                 pthread_t thread) {
    return unlessRecording(__real_emscripten_set_focus_callback_on_thread, target, data, capture,
                           callback, thread);
}

EMSCRIPTEN_RESULT __wrap_emscripten_set_blur_callback_on_thread(const char* target, void* data,
                                                                EM_BOOL capture,
                                                                em_focus_callback_func callback,
                                                                pthread_t thread) {
    return unlessRecording(__real_emscripten_set_blur_callback_on_thread, target, data, capture,
                           callback, thread);
}

}  // extern "C"
