#pragma once

// A live run in the page, kept as a replay (tools/recorder/replay_format.h), and a replay played
// in the page: the web twin of the desktop's capture and replay libraries. The GLUT functions and
// the browser's pointer events that recorder_hooks_web.cpp stands in for reach it whenever no
// frame-exact run is asked for.
//
// The run is kept from its start: what the program receives (keys, the pointer's movement as the
// program's pointer layer counts it, each clock reading, timer tick and window status) is noted
// line by line in memory, and replay_pre.js hands the text so far to the page's Save replay and
// Copy link (web/site/replay.js). A replay given to the page (replay_pre.js: in the address, or
// opened from a file) is played first, frame for frame, through the desktop's replay player;
// meanwhile the browser's keys, pointer and timers do not reach the program. At its end they do:
// its pending timers go to GLUT, and the clock goes on from its last reading. What is played is
// noted as what is live, so the run kept is the replay and what followed it.

#include <GL/freeglut.h>
#include <emscripten/html5.h>

#include <string>

namespace page_replay {

using KeyFn = void (*)(unsigned char, int, int);
using SpecialFn = void (*)(int, int, int);
using MotionFn = void (*)(int, int);
using StateFn = void (*)(int);

// Whether the page was given a replay (replay_pre.js), to play or to refuse.
bool replayGiven();

// Starts keeping the run of `program`, and plays the replay that the page was given, if any. A
// replay that cannot be read stops the program before it starts, with one line to the page.
void start(const std::string& program);

// Around each frame's display callback. A replay that stops the program (it reads otherwise than
// the replay holds) tells the page why, and the page ends it.
void beforeDisplay();
void afterDisplay();

// The program's callbacks and requests, as GLUT takes them.
void keyboardFunc(KeyFn callback);
void keyboardUpFunc(KeyFn callback);
void specialFunc(SpecialFn callback);
void specialUpFunc(SpecialFn callback);
void passiveMotionFunc(MotionFn callback);
void motionFunc(MotionFn callback);
void windowStatusFunc(StateFn callback);
void timerFunc(unsigned int delayMs, StateFn callback, int value);
int get(GLenum query);

// The pointer layer's and the focus query's events (html5.h): the motion ones are noted as the
// layer counts them; none reaches the program while a replay plays. A target is kept as given
// (html5.h's are literals or its own constants).
EMSCRIPTEN_RESULT mouseCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_mouse_callback_func callback, pthread_t thread);
EMSCRIPTEN_RESULT touchCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_touch_callback_func callback, pthread_t thread);
EMSCRIPTEN_RESULT focusCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_focus_callback_func callback, pthread_t thread);

}  // namespace page_replay
