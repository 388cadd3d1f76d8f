/*
 * Checks that mathsNormalize scales a three-float vector to unit length in place, and that a zero
 * vector comes out as NaNs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fp_traps.h"
#include "maths.h"

namespace {

TEST(MathsNormalize, ScalesToUnitLengthInPlace) {
    struct Case {
        float in[3];
        float out[3];
    };
    const Case cases[] = {
        {{3.0f, 4.0f, 12.0f}, {3.0f / 13.0f, 4.0f / 13.0f, 12.0f / 13.0f}},
        {{0.0f, -2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{-1.0f, 1.0f, 1.0f}, {-0.57735027f, 0.57735027f, 0.57735027f}},
    };
    for (const Case& c : cases) {
        // Works on a copy, since the cases are const and the function overwrites its argument.
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        mathsNormalize(v);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(v[k], c.out[k]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        }
    }
}

// There is no guard: the particle drawing relies on a zero vector giving NaNs.
TEST(MathsNormalize, ZeroVectorBecomesNaNs) {
    FpTrapsOff nanExpected;
    float v[3] = {0.0f, 0.0f, 0.0f};
    mathsNormalize(v);
    // isnan is needed here because a NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_TRUE(std::isnan(v[1]));
    EXPECT_TRUE(std::isnan(v[2]));
}

}  // namespace
