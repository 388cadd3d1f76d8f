/*
 * Checks the vector's accessors, its in-place arithmetic and its normalisation. The arithmetic
 * table uses values that floats hold exactly, so it compares with EXPECT_EQ; normalised components
 * such as 0.6 have no exact float and get EXPECT_FLOAT_EQ's small tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vec3.h"

namespace {

TEST(Vec3, ConstructsAndReadsBack) {
    Vec3 zero;
    EXPECT_EQ(zero.getX(), 0.0f);
    EXPECT_EQ(zero.getY(), 0.0f);
    EXPECT_EQ(zero.getZ(), 0.0f);

    Vec3 v(1.5f, -2.0f, 3.25f);
    EXPECT_EQ(v.getX(), 1.5f);
    EXPECT_EQ(v.getY(), -2.0f);
    EXPECT_EQ(v.getZ(), 3.25f);
    v.setX(4.0f);
    v.setY(5.0f);
    v.setZ(6.0f);
    // Reading the fields directly keeps a setter and getter with the same mix-up from hiding each
    // other.
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 5.0f);
    EXPECT_EQ(v.z, 6.0f);
}

TEST(Vec3, OperatesInPlaceComponentByComponent) {
    struct Case {
        std::string name;
        std::function<void(Vec3&)> op;
        Vec3 expected;
    };
    // The first three cases capture this by reference, so it must outlive the table.
    Vec3 other(2.0f, -4.0f, 0.5f);
    const Case cases[] = {
        {"add vector", [&](Vec3& v) { v.add(other); }, Vec3(3.0f, -2.0f, 3.5f)},
        {"sub vector", [&](Vec3& v) { v.sub(other); }, Vec3(-1.0f, 6.0f, 2.5f)},
        {"mul vector", [&](Vec3& v) { v.mul(other); }, Vec3(2.0f, -8.0f, 1.5f)},
        {"add scalar", [](Vec3& v) { v.add(1.5f); }, Vec3(2.5f, 3.5f, 4.5f)},
        {"sub scalar", [](Vec3& v) { v.sub(1.5f); }, Vec3(-0.5f, 0.5f, 1.5f)},
        {"scale", [](Vec3& v) { v.scale(-2.0f); }, Vec3(-2.0f, -4.0f, -6.0f)},
        {"divide", [](Vec3& v) { v.divide(4.0f); }, Vec3(0.25f, 0.5f, 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each operation changes its vector, so every case starts from a fresh (1, 2, 3).
        Vec3 v(1.0f, 2.0f, 3.0f);
        c.op(v);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.z, c.expected.z);
    }
}

TEST(Vec3, DivideMultipliesByTheReciprocal) {
    // 5 * (1/3) rounds to 1.66666675 where 5 / 3 gives 1.66666663.
    Vec3 v(5.0f, 0.0f, 0.0f);
    v.divide(3.0f);
    const float third = 1.0f / 3.0f;
    EXPECT_EQ(v.x, 5.0f * third);
    // Fails if divide switches to true division, which changes the rounding.
    EXPECT_NE(v.x, 5.0f / 3.0f);
}

TEST(Vec3, NormalizeGivesUnitLength) {
    // The length is sqrt(9 + 0 + 16) = 5, so the components become 3/5, 0 and -4/5.
    Vec3 v(3.0f, 0.0f, -4.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);
}

}  // namespace
