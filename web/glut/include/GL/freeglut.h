#pragma once

// Emscripten ships freeglut's standard header alone. Everything the programs call from freeglut
// is declared there; what emscripten's GLUT does not define, web/glut/ does.
#include <GL/freeglut_std.h>
