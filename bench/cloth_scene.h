#pragma once

// The cloth scene that the benchmarks time: emberloom started through its own main function on
// the benchmarks' GLUT (frame_glut.h), and its own frames drawn far enough that fire has spread.

#include "frame_glut.h"
#include "loom_app.h"
#include "random_source_testing.h"

// Starts emberloom afresh, as a new process would (what an earlier benchmark's run left is
// freed), and draws its first `frames` frames.
inline void startLoom(long frames) {
    delete MyEmtH;
    delete MyCloth;
    loomState = LoomState{};
    randomRestart();
    // The cloth scene reads the clock only for its frame-rate line, which a clock that stands
    // still keeps off the benchmark's output.
    frame_glut::start(loomMain, "emberloom", "", 0.0);
    frame_glut::drawFramesTo(frames);
}
