/*
 * Checks the shared random stream against known numbers, then its range and its repetition after a
 * restart.
 */
#include <gtest/gtest.h>

#include "random_source.h"
#include "random_source_testing.h"

// The stream's first numbers follow from state 1 under x = x * 214013 + 2531011 (mod 2^32).
TEST(RandomSource, FirstDrawsFollowTheRule) {
    randomRestart();
    // From state 1 the first step gives 2745024, and bits 16 to 30 of that are 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) {
        EXPECT_EQ(randomDraw(), e);
    }
    EXPECT_EQ(randomDrawCount(), 8u);
}

TEST(RandomSource, RestartRepeatsTheStreamAndDrawsStayInRange) {
    randomRestart();
    std::vector<int> first;
    for (int i = 0; i < 100000; ++i) {
        const int r = randomDraw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandomMax);
        // Fifty draws are enough to compare after the restart; all 100000 are range-checked.
        if (i < 50) {
            first.push_back(r);
        }
    }
    randomRestart();
    EXPECT_EQ(randomDrawCount(), 0u);
    for (int r : first) {
        EXPECT_EQ(randomDraw(), r);
    }
}
