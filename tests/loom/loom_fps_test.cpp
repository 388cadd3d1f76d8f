// The frame-rate line: when it is written, what figure it carries and how it is formatted.
//
// printFPS keeps its counters in statics for the whole process, so each check starts an interval
// of its own: one frame far later than any time used before forces a report, which leaves the
// frame count at 0 and the time base at that frame. Frames are then fed at times relative to it.
// Every such time stays below 2^24 ms, where a float still holds each millisecond; the test of
// later times runs in a child process so its coarse clock stays out of the other tests.

#include <GL/freeglut.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "loom_test_support.h"

namespace {

// Time of the frame that starts the next interval, ms; only ever grows.
int nextIntervalStart() {
    static int start = 0;
    start += 100000;
    return start;
}

class FrameRate : public ::testing::Test {
protected:
    void SetUp() override {
        glrec::reset();
        startInterval();
    }

    void startInterval() {
        base_ = nextIntervalStart();
        CoutCapture discard;
        glrec::setElapsedTime(base_);
        printFPS();
        ASSERT_FALSE(discard.text().empty());
    }

    // One frame at `ms` after the start of the interval.
    void frameAt(int ms) {
        glrec::setElapsedTime(base_ + ms);
        printFPS();
    }

    int base_ = 0;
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

// What a run from 2^24 ms on writes: from there a float holds even milliseconds only, so a frame
// 1001 ms after the time base reads as 1000 (no report) and one 2003 ms after it as 2004.
std::string writtenPastTwoTo24Milliseconds() {
    constexpr int kStart = 1 << 24;
    auto frameAt = [](int ms) {
        glrec::setElapsedTime(ms);
        printFPS();
    };
    {
        CoutCapture discard;
        frameAt(kStart);
    }
    CoutCapture out;
    frameAt(kStart + 1000);
    frameAt(kStart + 1001);
    frameAt(kStart + 1002);
    frameAt(kStart + 2003);
    return out.text();
}

TEST(FrameRateLongRun, ReportsGoOnPastTwoTo24MillisecondsOnACoarserClock) {
    EXPECT_EXIT(
        {
            const std::string expected = "2.99401\n0.998004\n";
            const std::string got = writtenPastTwoTo24Milliseconds();
            if (got != expected) {
                std::cerr << "wrote [" << got << "], expected [" << expected << "]";
                std::exit(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
