#pragma once

// The cloth scene of emberloom and plainloom, one source for both: LOOM_PLAIN_VARIANT 1 builds
// plainloom (an unlit cloth drawn turned 60 degrees), 0 builds emberloom.

#include "cloth.h"
#include "elapsed_clock.h"
#include "r_emtHandler.h"

// Everything the program keeps from one callback to the next, in one value: LoomState{} is the
// state at start, and one assignment puts all of it back (the tests do, between runs). A value
// added later belongs here too.
struct LoomState {
    // The scene's emitters; replaced by the rebuild and layout keys.
    r_emtHandler* MyEmtH = nullptr;
    // The cloth, always on MyEmtH; replaced by the rebuild key.
    Cloth* MyCloth = nullptr;
    // printFPS's counters.
    float frame = 0.0f;         // frames since the last report
    float time = 0.0f;          // the clock at this frame, ms
    float timebase = 0.0f;      // time at the last report, ms
    ElapsedClock clock;         // GLUT's clock, read past its wrap
    bool windowHidden = false;  // as windowStatus() last heard
    // The window showed again after it was hidden: the next frame drawn starts the count again,
    // so that the time nothing was drawn never enters a figure.
    bool rateRestarts = false;
};

extern LoomState loomState;

// The camera that init sets; the particles are turned towards it in unscaled coordinates.
constexpr float kEyeX = 9.5f;
constexpr float kEyeY = -10.0f;
constexpr float kEyeZ = 50.0f;

// The program's names for the scene objects in loomState.
extern r_emtHandler*& MyEmtH;
extern Cloth*& MyCloth;

// The whole program: start-up, then GLUT's main loop. main() only calls this.
int loomMain(int argc, char** argv);

void init();
void display();
// The simulation's share of a frame: the cloth's step, then the emitters'.
void stepScene();
void idle();
// Takes the idle callback away while the window is hidden, and gives it back when it shows; the
// frame rate is counted again from the first frame drawn after.
void windowStatus(int state);
void printFPS();
void keyboard(unsigned char key, int x, int y);
