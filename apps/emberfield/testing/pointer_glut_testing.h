#pragma once

// The callbacks that the freeglut pointer layer registers in pointerAttach(), so that tests can
// feed it events and check what it registered.

#include "pointer_testing.h"

void pointerMotion(int x, int y);
void pointerEntry(int state);
