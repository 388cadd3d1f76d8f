#pragma once

// The one stream of random integers that every part of a program draws from, in the order in
// which the parts run. It starts from a fixed state and is never reseeded by the programs, so
// every run of a program draws the same sequence.
//
// Rule: a 32-bit state x, starting at 1, advances as x = x * 214013 + 2531011 (mod 2^32) and each
// draw yields (x >> 16) & 32767. The C library's rand() follows another rule on Linux and is not
// used anywhere.

constexpr int kRandomMax = 32767;  // largest value a draw can yield

// Next number of the stream, 0 to kRandomMax inclusive.
int randomDraw();
