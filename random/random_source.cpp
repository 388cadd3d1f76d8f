#include "random_source.h"

#include <cstdint>

#include "random_source_testing.h"

namespace {
std::uint32_t state = 1;
std::uint64_t draws = 0;
}  // namespace

// The draw keeps 15 bits of the state's high half; the mask is the stream's range.
static_assert(kRandomMax == (1 << 15) - 1, "the range must be a mask of low bits");

int randomDraw() {
    state = state * 214013u + 2531011u;
    ++draws;
    return static_cast<int>((state >> 16) & static_cast<std::uint32_t>(kRandomMax));
}

void randomRestart() {
    state = 1;
    draws = 0;
}

std::uint64_t randomDrawCount() {
    return draws;
}
