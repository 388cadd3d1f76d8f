#pragma once

// A second copy of the random stream's rule, so that tests know which numbers the code under test
// draws, and can line the stream up to give a chosen number next.

#include <cstdint>
#include <vector>

#include "random_source.h"
#include "random_source_testing.h"

// The stream from its start state, independent of the shared one.
class StreamCopy {
public:
    int next() {
        state_ = state_ * 214013u + 2531011u;
        ++count_;
        return static_cast<int>((state_ >> 16) & 32767u);
    }
    std::uint64_t count() const { return count_; }

private:
    std::uint32_t state_ = 1;
    std::uint64_t count_ = 0;
};

// Reads ahead in the shared stream without consuming it, following it through randomDrawCount().
class StreamMirror {
public:
    // The next n numbers that randomDraw() will return.
    std::vector<int> peek(int n) {
        const std::uint64_t target = randomDrawCount();
        if (target < copy_.count()) {
            copy_ = StreamCopy{};
        }
        while (copy_.count() < target) {
            copy_.next();
        }
        StreamCopy ahead = copy_;
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(ahead.next());
        }
        return out;
    }

private:
    StreamCopy copy_;
};

// Restarts the shared stream and advances it so that its next draw yields value (0 to 32767).
inline void queueDraw(int value) {
    StreamCopy copy;
    while (copy.next() != value) {
    }
    const std::uint64_t before = copy.count() - 1;
    randomRestart();
    for (std::uint64_t k = 0; k < before; ++k) {
        randomDraw();
    }
}
