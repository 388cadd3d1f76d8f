#pragma once

#include <cstdint>

// What tests ask of the random stream besides draws: the programs never restart it, and nothing
// but a test counts its draws.

// Puts the stream back to its start state and zeroes the draw count.
void randomRestart();

// Draws made since the start or the last restart.
std::uint64_t randomDrawCount();
