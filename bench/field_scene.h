#pragma once

// The fire scene that the benchmarks time: emberfield started through its own main function on
// the benchmarks' GLUT (frame_glut.h), with its start-up fires or with the 16 fires of the key
// script in programs.json, and its own frames drawn until every ring of particles has filled.

#include "emberfield_app.h"
#include "frame_glut.h"
#include "pointer_testing.h"
#include "program_keys.h"
#include "random_source_testing.h"

// The scene's state does not depend on the frame rate: each frame steps the emitters by a fixed
// time and runs the camera's timer once, whatever the clock's step.
constexpr double kFieldMsPerFrame = 1000.0 / 60.0;
constexpr long kFieldWarmUpFrames = 2000;

// Starts emberfield afresh, as a new process would (what an earlier benchmark's run left is
// freed), plays the 16-fire key script when asked, and draws the warm-up frames.
inline void startField(bool sixteenFires) {
    using namespace emberfield;
    delete MyEmtH;
    delete MyCamera;
    fieldState = FieldState{};
    pointerReset();
    randomRestart();
    frame_glut::start(emberfieldMain, program_keys::kSixteenFires.program,
                      sixteenFires ? program_keys::kSixteenFires.keys : "", kFieldMsPerFrame);
    frame_glut::drawFramesTo(kFieldWarmUpFrames);
}
