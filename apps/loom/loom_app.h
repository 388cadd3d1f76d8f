#pragma once

// The cloth scene of emberloom and plainloom, one source for both: LOOM_PLAIN_VARIANT 1 builds
// plainloom (an unlit cloth drawn turned 60 degrees), 0 builds emberloom.

#include "cloth.h"
#include "r_emtHandler.h"

extern r_emtHandler* MyEmtH;  // the scene's emitters; replaced by the rebuild and layout keys
extern Cloth* MyCloth;        // the cloth, always on MyEmtH; replaced by the rebuild key

// The whole program: start-up, then GLUT's main loop. main() only calls this.
int loomMain(int argc, char** argv);

void init();
void display();
void idle();
void printFPS();
void keyboard(unsigned char key, int x, int y);
