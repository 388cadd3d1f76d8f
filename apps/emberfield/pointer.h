#pragma once

// The mouse pointer as the camera needs it: read its position and park it, in one fixed space of
// integer pixels (x to the right, y downward) whose origin is the window's top-left corner. Each
// platform has its own source file behind this header, picked by the build: pointer_glut.cpp
// (freeglut's motion events and warp, for X) and pointer_win32.cpp (the cursor calls of Windows).
//
// Every layer keeps the same promises:
// - a read is the park point asked for plus the pointer's movement since that park, so the
//   movement is neither lost nor counted twice, however the platform's events interleave with
//   the park;
// - the pointer is held inside the visible part of the window: where the point asked for is not
//   visible (a window shorter than the camera expects, or partly off the screen), it is parked at
//   the centre of the visible part instead, and reads stay relative to the point asked for;
// - the real pointer is moved only when it is away from where it was parked.

// Registers whatever callbacks the layer needs on the current window.
void pointerAttach();

// The pointer's position: the park point asked for last plus the movement seen since.
void pointerRead(int* x, int* y);

// Parks the pointer at (x, y), or where the window shows (see above): forgets the movement seen
// so far and moves the real pointer unless it rests at the park already.
void pointerMove(int x, int y);
