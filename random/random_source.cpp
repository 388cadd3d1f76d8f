#include "random_source.h"

namespace {
std::uint32_t state = 1;
std::uint64_t draws = 0;
}  // namespace

int randomDraw() {
    state = state * 214013u + 2531011u;
    ++draws;
    return static_cast<int>((state >> 16) & 32767u);
}

void randomRestart() {
    state = 1;
    draws = 0;
}

std::uint64_t randomDrawCount() {
    return draws;
}
