#pragma once

// Everything a recorded program receives besides its drawing, driven by the frame count instead
// of the wall clock and the X server: the key script's keys and pointer moves, the events of the
// program's own pointer warps, its GLUT timers and GLUT's elapsed time. Nothing here calls GLUT;
// the interposed GLUT functions hand the program's callbacks and requests to it.
//
// At the start of frame k, in the order freeglut's main loop would: the events of warps asked for
// during the previous frame, then the script's entries for frame k, then every timer that is due
// on the clock, which reads k * msPerFrame (0 before the first frame).

#include <vector>

#include "key_script.h"

// Whether the frame clock still fits GLUT's int of milliseconds at `lastFrame`: a run must end
// before it would wrap.
bool frameClockFits(double msPerFrame, long lastFrame);

class FrameInputs {
public:
    using KeyFn = void (*)(unsigned char, int, int);
    using MotionFn = void (*)(int, int);
    using TimerFn = void (*)(int);

    KeyFn keyboard = nullptr;          // the program's keyboard callback
    KeyFn keyboardUp = nullptr;        // its key-up callback
    MotionFn passiveMotion = nullptr;  // its motion callback with no button held

    FrameInputs(std::vector<ScriptEvent> script, double msPerFrame);

    void addTimer(unsigned int delayMs, TimerFn callback, int value);
    // The warp's own motion event reaches the program at the start of the next frame, as a real
    // warp's event arrives after the call has returned.
    void warpPointer(int x, int y);
    // The frame clock in whole milliseconds, at most INT_MAX.
    int elapsedMs() const;

    void startFrame(long frame);

private:
    struct Timer {
        double dueMs;  // on the frame clock
        long order;    // registration order, for timers due at the same time
        TimerFn callback;
        int value;
    };
    struct Point {
        int x;
        int y;
    };

    void deliver(const ScriptEvent& event);
    void movePointer(int x, int y);
    void runDueTimers();

    std::vector<ScriptEvent> script_;  // sorted by frame
    size_t nextEvent_ = 0;             // first script event not yet delivered
    double msPerFrame_;                // frame clock's advance per frame
    double nowMs_ = 0.0;               // frame clock
    std::vector<Timer> timers_;
    long timersAdded_ = 0;
    std::vector<Point> warps_;  // asked for since the last frame started
    int pointerX_ = 0;          // where the pointer is, window pixels
    int pointerY_ = 0;
};
