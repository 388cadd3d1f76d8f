#pragma once

// Gives a program back what a replay (replay_format.h) holds, in the order it came: at the start
// of each frame the frame's keys, pointer motion, window states and timer ticks, and each clock
// and geometry reading as the program asks for it. Nothing here calls GLUT; the interposed GLUT
// functions hand the program's callbacks and requests to it (replay_hooks.cpp).
//
// A program that asks for more or fewer readings than the replay holds, or is handed an entry it
// cannot take (a tick of a timer it never set, a warp it never made), is not the program that
// was captured: the player says so and stops.
//
// A replay kept on another platform (foreign: the page's on the desktop, the desktop's in the
// page) holds the readings and warps of that platform's pointer and focus layers, which read the
// clock and the window's geometry, and park the pointer, where this platform's do not (or the
// other way round). Its entries are given as they came all the same, but the readings match the
// program's by time instead of one by one: a read gets the clock as last read in the replay up to
// that entry, the display callback's the frame's last reading; readings nobody takes are passed
// over, the other platform's warp events are not given, and this program's own warps get their
// event at once, after the callback that made them.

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

    explicit ReplayPlayer(Replay replay, bool foreign = false);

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
    // Foreign: takes the readings before the next entry, which nobody here reads.
    void passReadings();
    void deliverOwnWarp();
    bool deliver(const ReplayToken& token, std::string* error);
    bool mismatch(const std::string& what, std::string* error) const;

    Replay replay_;
    bool foreign_ = false;
    int lastClock_ = 0;        // foreign: the latest reading passed
    bool ownWarp_ = false;     // foreign: a warp whose event is yet to come
    bool delivering_ = false;  // foreign: an entry's callback runs
    size_t next_ = 0;          // the next token
    long line_ = 0;            // the line under way: the frames drawn whole
    std::vector<Timer> timers_;
    bool warped_ = false;
    int warpX_ = 0;
    int warpY_ = 0;
    long pointerX_ = 0;
    long pointerY_ = 0;
    bool geometryKnown_[6] = {};
    int geometry_[6] = {};
};
