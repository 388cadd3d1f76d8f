#pragma once

// The mouse pointer as the camera needs it: read its position and park it, both in the window's
// pixel coordinates (x to the right, y downward). Built on freeglut's motion callbacks and
// glutWarpPointer.
//
// The pointer's real position is followed through motion events, and the movement since the last
// park is what a read adds to the park point. A warp produces a motion event of its own at the
// park point, possibly after motion events that were already in flight: that event is recognised
// and not counted, so no movement is lost or counted twice.

// Registers the motion, passive-motion and entry callbacks on the current window.
void pointerAttach();

// The pointer's position: the last park point plus the movement seen since.
void pointerRead(int* x, int* y);

// Parks the pointer at (x, y): forgets the movement so far and warps the real pointer there
// unless it is there already or a warp is still on its way.
void pointerMove(int x, int y);

// The callbacks that pointerAttach registers; exposed for tests.
void pointerMotion(int x, int y);
void pointerEntry(int state);

// Tests only: forget everything, as at program start.
void pointerReset();
