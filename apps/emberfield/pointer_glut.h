#pragma once

// The callbacks that the freeglut pointer layer registers in pointerAttach(); exposed so that
// tests can feed it events.

#include "pointer.h"

void pointerMotion(int x, int y);
void pointerEntry(int state);
