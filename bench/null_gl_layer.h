#pragma once

// The benchmarks' GL context on the web build's layer (null_gl_layer.cpp).

// A new window's context for the next program: every setting and matrix at its start, and the
// viewport the window's size, so that a program started after another finds nothing of it.
void newGlContext(int width, int height);
