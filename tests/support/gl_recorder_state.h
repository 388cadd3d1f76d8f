#pragma once

// What the stand-in's GL (gl_recorder.cpp) and its GLUT (glut_recorder.cpp) share.

#include <initializer_list>

#include "gl_recorder.h"

namespace glrec {

// Appends a call to the log while recording is on.
void record(const char* name, std::initializer_list<double> args, const char* text = nullptr);

// What glutGet answers, as set by setElapsedTime, setWindowGeometry and setScreenSize.
extern int elapsedMs;
extern int windowX;
extern int windowY;
extern int windowWidth;
extern int windowHeight;
extern int screenWidth;
extern int screenHeight;

// The callbacks glut*Func registered.
extern Callbacks registered;

}  // namespace glrec
