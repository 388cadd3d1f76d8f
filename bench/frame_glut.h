#pragma once

// The GLUT the benchmarks run the programs on: as under the recorder (tools/recorder), nothing
// comes from a window system or the wall clock. The benchmark starts the program through its own
// main function, whose main loop returns at once here, then draws its frames one by one: the key
// script's keys and pointer moves, the events of the program's own pointer warps and its timers
// arrive at the start of each frame (frame_inputs.h), and the buffer swap ends the frame with a
// glFlush, where the web build's GL layer hands over what it collected.

#include <string>

namespace frame_glut {

// Starts a program as its main() does, with the key script `keys` (key_script.h) to be played
// on its frames and a frame clock that advances `msPerFrame` each frame. The window is the size
// the program asks for, at the top left of a screen of the same size. A bad script ends the
// process with a message: the scripts are the project's own.
void start(int (*programMain)(int, char**), const char* name, const std::string& keys,
           double msPerFrame);

// The frames after the last one drawn, up to `frame` (counted from 1): the inputs of each, then
// its display callback.
void drawFramesTo(long frame);

// The program's display callback alone, as a frame that brings no input and no time: the
// benchmarks' timed frame.
void display();

}  // namespace frame_glut
