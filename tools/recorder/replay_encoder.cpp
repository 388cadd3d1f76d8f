/*
 * Writes a program's inputs as short text entries on the current frame's line. Pointer moves and
 * clock readings are written as differences, and unchanged geometry is left out, so the encoder
 * remembers the last values across lines. Clearing the line keeps that memory; one encoder must
 * therefore see a replay's inputs from the start and in order.
 */
#include "replay_encoder.h"

#include <charconv>

#include "replay_format.h"

std::string ReplayEncoder::header(const std::string& program, const std::string& origin) {
    return std::string(kReplayMagic) + " " + std::to_string(kReplayVersion) + " " + program +
           (origin.empty() ? "" : " " + origin) + "\n";
}

void ReplayEncoder::add(const char* text, size_t length) {
    if (!line_.empty()) {
        line_ += ' ';
    }
    line_.append(text, length);
}

void ReplayEncoder::addNumber(int64_t value) {
    // The longest 64-bit number takes 20 characters with its sign, so the conversion always fits.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line_.append(text, end);
}

void ReplayEncoder::key(char kind, int key, int x, int y) {
    add(&kind, 1);
    addNumber(key);
    // The position is written only when it differs from where the last pointer event left it, or
    // when there was none yet.
    if (!pointerKnown_ || x != pointerX_ || y != pointerY_) {
        line_ += '@';
        addNumber(x);
        line_ += ',';
        addNumber(y);
    }
}

void ReplayEncoder::pointer(bool dragged, int x, int y) {
    if (warped_ && x == warpX_ && y == warpY_) {
        add("w", 1);
    } else {
        add(dragged ? "d" : "m", 1);
        // From 100,50 to 103,48 this writes "m3,-2". Widening before the subtraction keeps
        // far-apart values from overflowing an int.
        addNumber(static_cast<int64_t>(x) - pointerX_);
        line_ += ',';
        addNumber(static_cast<int64_t>(y) - pointerY_);
    }
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

void ReplayEncoder::warp(int x, int y) {
    warped_ = true;
    warpX_ = x;
    warpY_ = y;
}

void ReplayEncoder::entry(int state) {
    add("e", 1);
    addNumber(state);
}

void ReplayEncoder::status(int state) {
    add("v", 1);
    addNumber(state);
}

void ReplayEncoder::timer(int index) {
    add("t", 1);
    // Index 0 is written as a bare "t", which readToken accepts.
    if (index != 0) {
        addNumber(index);
    }
}

void ReplayEncoder::clock(int reading) {
    // A clock entry has no letter, so the separating space that add() would give is written here.
    // Readings 33 and 66 become "33" and "33".
    if (!line_.empty()) {
        line_ += ' ';
    }
    addNumber(static_cast<int64_t>(reading) - lastClock_);
    lastClock_ = reading;
}

void ReplayEncoder::geometry(int which, int value) {
    if (geometryKnown_[which] && geometry_[which] == value) {
        return;
    }
    geometryKnown_[which] = true;
    geometry_[which] = value;
    const char text[4] = {'g', kReplayGeometryNames[which], '='};
    add(text, 3);
    addNumber(value);
}
