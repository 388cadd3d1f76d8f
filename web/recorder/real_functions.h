#pragma once

// The GLUT and html5.h functions that the page's recorder stands in for (each linked with --wrap,
// web/CMakeLists.txt): the real ones, which the stand-ins hand on to.

#include <GL/freeglut.h>
#include <emscripten/html5.h>

using KeyFn = void (*)(unsigned char, int, int);
using MotionFn = void (*)(int, int);
using TimerFn = void (*)(int);
using StatusFn = void (*)(int);

extern "C" {
// C linkage keeps the names as the linker looks for them. It also leaves parameter types out of
// the symbol, so each signature has to match the library's own.
void __real_glutDisplayFunc(void (*callback)());
void __real_glutKeyboardFunc(KeyFn callback);
void __real_glutKeyboardUpFunc(KeyFn callback);
void __real_glutPassiveMotionFunc(MotionFn callback);
void __real_glutMotionFunc(MotionFn callback);
void __real_glutTimerFunc(unsigned int delayMs, TimerFn callback, int value);
// In a frame-exact run this answers every query but GLUT_ELAPSED_TIME, which comes from the
// script's clock.
int __real_glutGet(GLenum query);
void __real_glutSwapBuffers();
void __real_glutWindowStatusFunc(StatusFn callback);
void __real_glutSpecialFunc(void (*callback)(int, int, int));
void __real_glutSpecialUpFunc(void (*callback)(int, int, int));
// A frame-exact run does not register here: the hook keeps callback and data, and calls them with
// the script's moves.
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
