// The globals before anything has run. Kept in an executable of its own: every other test of the
// application changes them.

#include <gtest/gtest.h>

#include "emberfield_app.h"
#include "program_windows.h"

namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberfield;

using namespace emberfield;

// Nothing has been calculated yet, so floats are compared exactly and not within a tolerance.
TEST(FieldStart, GlobalsHoldTheirStartValues) {
    EXPECT_EQ(windowWidth, kWindow.width);
    EXPECT_EQ(windowHeight, kWindow.height);
    EXPECT_EQ(timerInterval, 1);
    EXPECT_EQ(camLookSpeed, 0.8f);
    EXPECT_EQ(camMoveSpeed, 0.06f);
    EXPECT_EQ(eyePos.x, 0.0f);
    EXPECT_EQ(eyePos.y, 2.0f);
    EXPECT_EQ(eyePos.z, 10.0f);
    EXPECT_EQ(eyeDir.x, 0.0f);
    EXPECT_EQ(eyeDir.y, 0.0f);
    EXPECT_EQ(eyeDir.z, -1.0f);
    EXPECT_EQ(eyeUp.x, 0.0f);
    EXPECT_EQ(eyeUp.y, 1.0f);
    EXPECT_EQ(eyeUp.z, 0.0f);
    // The last component of 1 makes this a light at a point. With 0, OpenGL would take it as a
    // direction.
    const float light[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lightPos[i], light[i]);
    }
    EXPECT_EQ(spotDir[0], 0.0f);
    EXPECT_EQ(spotDir[1], 0.0f);
    EXPECT_EQ(spotDir[2], -1.0f);
    EXPECT_EQ(spotExponent, 20.0f);
    // Key 6 changes this table in place, so its start values can be checked only before any key is
    // handled.
    const float fires[9][3] = {
        {-2.0f, 10.0f, 0.0f},  {-3.0f, 12.0f, -2.0f}, {-5.0f, 9.0f, 3.0f},
        {-1.0f, 11.0f, -1.0f}, {-1.5f, 12.2f, -3.0f}, {-3.6f, 9.6f, 3.7f},
        {0.0f, 10.9f, 1.4f},   {-4.0f, 11.0f, -1.8f}, {-0.6f, 9.9f, 3.1f},
    };
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(firePositions[i][j], fires[i][j]) << "entry " << i << ", component " << j;
        }
    }
    // The emitters and the camera exist only once the program's main function has run.
    EXPECT_EQ(MyEmtH, nullptr);
    EXPECT_EQ(MyCamera, nullptr);
    EXPECT_EQ(fireX, 0.0f);
    EXPECT_FALSE(bigFireLit);
    EXPECT_EQ(frame, 0.0f);
    // Qualified because the plain name would be ambiguous with the C library's time().
    EXPECT_EQ(emberfield::time, 0.0f);
    EXPECT_EQ(timebase, 0.0f);
    EXPECT_STREQ(s, "");
}

}  // namespace
