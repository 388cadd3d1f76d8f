#pragma once

// Gives a program back what a replay (replay_format.h) holds, in the order it came: at the start
// of each frame the frame's keys, pointer motion, window states and timer ticks, and each clock
// and geometry reading as the program asks for it. Nothing here calls GLUT; the interposed GLUT
// functions hand the program's callbacks and requests to it (replay_hooks.cpp).
//
// A program that asks for more or fewer readings than the replay holds, or is handed an entry it
// cannot take (a tick of a timer it never set, a warp it never made), is not the program that
// was captured: the player says so and stops.

#include <string>
#include <vector>

#include "replay_format.h"

class ReplayPlayer {
public:
    using KeyFn = void (*)(unsigned char, int, int);
    using SpecialFn = void (*)(int, int, int);
    using PointFn = void (*)(int, int);
    using StateFn = void (*)(int);

    KeyFn keyboard = nullptr;
    KeyFn keyboardUp = nullptr;
    SpecialFn special = nullptr;
    SpecialFn specialUp = nullptr;
    PointFn passiveMotion = nullptr;
    PointFn motion = nullptr;
    StateFn entry = nullptr;
    StateFn windowStatus = nullptr;

    explicit ReplayPlayer(Replay replay);

    void addTimer(StateFn callback, int value);
    void warpPointer(int x, int y);
    // The next clock reading, and a geometry reading (which: ReplayGeometry). False with the
    // reason in *error when the replay has none here.
    bool clock(int* reading, std::string* error);
    bool geometry(int which, int* value, std::string* error);

    // Before frame `frame`'s display callback: delivers what came before it.
    bool startFrame(long frame, std::string* error);
    // After it: every reading of the frame must have been taken.
    bool endFrame(std::string* error);

    long frames() const { return replay_.frames(); }

private:
    struct Timer {
        StateFn callback;
        int value;
    };
    size_t lineEnd() const { return replay_.lineStarts[static_cast<size_t>(line_) + 1]; }
    void applyGeometry();
    bool deliver(const ReplayToken& token, std::string* error);
    bool mismatch(const std::string& what, std::string* error) const;

    Replay replay_;
    size_t next_ = 0;  // the next token
    long line_ = 0;    // the line under way: the frames drawn whole
    std::vector<Timer> timers_;
    bool warped_ = false;
    int warpX_ = 0;
    int warpY_ = 0;
    long pointerX_ = 0;
    long pointerY_ = 0;
    bool geometryKnown_[6] = {};
    int geometry_[6] = {};
};
