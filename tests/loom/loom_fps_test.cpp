// The frame-rate line: when it is written, what figure it carries and how it is formatted.
//
// Each check starts from the program's state at start: no frame counted, the time base at 0.
// Frames are then fed at times from GLUT's start.

#include <GL/freeglut.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "loom_test_support.h"

namespace {

class FrameRate : public ::testing::Test {
protected:
    void SetUp() override { startInterval(); }
    void TearDown() override { freeScene(); }

    static void startInterval() {
        freeScene();
        glrec::reset();
    }

    // One frame at `ms` after GLUT started.
    static void frameAt(int ms) {
        glrec::setElapsedTime(ms);
        printFPS();
    }
};

TEST_F(FrameRate, ReportsFramesPerSecondInTheStreamsDefaultFormat) {
    struct Case {
        int frames;        // frames in the interval, the reporting one included
        int ms;            // time of the reporting frame after the interval's start
        const char* line;  // what is written
    };
    const Case cases[] = {
        {60, 1001, "59.9401\n"},  {63, 1050, "60\n"},     {1, 1001, "0.999001\n"},
        {2500, 1001, "2497.5\n"}, {7, 1200, "5.83333\n"}, {1, 4000, "0.25\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        startInterval();
        CoutCapture out;
        // The frames before the last one all fall within the first second.
        for (int i = 1; i < c.frames; ++i) {
            frameAt(1000 * i / c.frames);
        }
        EXPECT_EQ(out.text(), "");
        frameAt(c.ms);
        EXPECT_EQ(out.text(), c.line);
        // Flushed once, with the line complete.
        EXPECT_EQ(out.flushes(), std::vector<std::string>{c.line});
    }
}

TEST_F(FrameRate, ExactlyOneSecondGivesNoReportTheNextFrameDoes) {
    CoutCapture out;
    frameAt(1000);
    EXPECT_EQ(out.text(), "");
    frameAt(1001);
    EXPECT_EQ(out.text(), "1.998\n");  // 2 frames in 1001 ms
}

TEST_F(FrameRate, EachReportCountsTheFramesSinceThePreviousOne) {
    CoutCapture out;
    for (int ms = 100; ms <= 1000; ms += 100) {
        frameAt(ms);
    }
    frameAt(1500);
    EXPECT_EQ(out.text(), "7.33333\n");  // 11 frames in 1500 ms

    // The next interval starts at the reporting frame: 1000 ms after it is still too early.
    for (int ms = 1525; ms <= 2500; ms += 25) {
        frameAt(ms);
    }
    EXPECT_EQ(out.text(), "7.33333\n");
    frameAt(3500);
    EXPECT_EQ(out.text(), "7.33333\n20.5\n");  // 41 frames in 2000 ms
}

// Nothing is drawn while the window is hidden (unmapped, minimised or fully covered): the first
// figure after it shows again counts from the first frame drawn then, not from the last figure
// before it was hidden.
TEST_F(FrameRate, AfterAHiddenWindowTheCountStartsAgainWithTheFirstFrameDrawn) {
    for (int status : {GLUT_HIDDEN, GLUT_FULLY_COVERED}) {
        SCOPED_TRACE(status);
        startInterval();
        CoutCapture out;
        // 100 frames a second: a figure at 1010 ms, then 49 frames more before the window hides.
        for (int ms = 10; ms <= 1500; ms += 10) {
            frameAt(ms);
        }
        windowStatus(status);
        frameAt(1510);  // a redisplay asked for before the window hid
        windowStatus(GLUT_FULLY_RETAINED);
        // Ten seconds later, 50 frames a second from the first frame drawn.
        for (int ms = 11500; ms <= 12500; ms += 20) {
            frameAt(ms);
        }
        EXPECT_EQ(out.text(), "100\n");
        frameAt(12520);
        EXPECT_EQ(out.text(), "100\n50\n");  // 51 frames in 1020 ms
    }
}

// From 2^24 ms on a float holds even milliseconds only, so a frame 1001 ms after the time base
// reads as 1000 (no report) and one 2003 ms after it as 2004.
TEST_F(FrameRate, ReportsGoOnPastTwoTo24MillisecondsOnACoarserClock) {
    constexpr int kStart = 1 << 24;
    {
        CoutCapture discard;
        frameAt(kStart);
    }
    CoutCapture out;
    frameAt(kStart + 1000);
    frameAt(kStart + 1001);
    frameAt(kStart + 1002);
    frameAt(kStart + 2003);
    EXPECT_EQ(out.text(), "2.99401\n0.998004\n");
}

// GLUT's clock is an int of milliseconds: after 24.8 days it wraps from 2^31 - 1 to -2^31. The
// reports go on across the wrap, about once a second, with the figure they had before it.
TEST_F(FrameRate, ReportsGoOnAcrossTheWrapOfGlutsClock) {
    int clock = std::numeric_limits<int>::max() - 500;
    {
        CoutCapture discard;
        frameAt(clock);
    }
    CoutCapture out;
    // Ten frames a second for ten seconds; the clock wraps in the first.
    for (int i = 0; i < 100; ++i) {
        clock = static_cast<int>(static_cast<unsigned int>(clock) + 100u);
        frameAt(clock);
    }
    ASSERT_LT(clock, 0);
    std::istringstream lines(out.text());
    int reports = 0;
    for (double rate = 0.0; lines >> rate; ++reports) {
        // Times past 2^31 ms are floats in steps of 256 ms: the intervals are 1024 ms or so.
        EXPECT_GT(rate, 8.0);
        EXPECT_LT(rate, 12.0);
    }
    EXPECT_GE(reports, 8);
}

}  // namespace
