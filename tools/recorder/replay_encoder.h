#pragma once

// The text of a replay (replay_format.h) as a program receives its inputs: each entry is added to
// the line of the frame under way, in the order it came, and the line is taken when the frame has
// been drawn. Where the entries go then is the caller's: a file on the desktop (replay_writer.h),
// memory in the page (web/recorder/). Adding an entry takes no memory once the line has grown to
// its usual length, so a signal handler's path may end a frame.

#include <cstdint>
#include <string>

class ReplayEncoder {
public:
    ReplayEncoder() { line_.reserve(4096); }

    // The format's first line, with its line end, for `program` kept where `origin` says
    // (replay_format.h: "" for the desktop).
    static std::string header(const std::string& program, const std::string& origin = "");

    // The entries of the frame under way, in the order the program receives them.
    void key(char kind, int key, int x, int y);  // kind: k, u, s or S
    void pointer(bool dragged, int x, int y);
    void warp(int x, int y);  // the program asked for the pointer there
    void entry(int state);
    void status(int state);
    void timer(int index);
    void clock(int reading);
    void geometry(int which, int value);  // which: ReplayGeometry

    // The frame under way's line, ended by '\n' once endLine() is called.
    const std::string& line() const { return line_; }
    void endLine() { line_ += '\n'; }
    void clearLine() { line_.clear(); }

private:
    void add(const char* text, size_t length);
    // 64 bits: a clock step takes up to 33.
    void addNumber(int64_t value);

    std::string line_;  // the frame under way
    int64_t lastClock_ = 0;
    bool pointerKnown_ = false;
    int pointerX_ = 0;  // where the pointer's events left it
    int pointerY_ = 0;
    bool warped_ = false;
    int warpX_ = 0;  // where the program last warped it
    int warpY_ = 0;
    bool geometryKnown_[6] = {};
    int geometry_[6] = {};
};
