/*
 * Steps a scripted input source through numbered frames and checks what reaches the program and
 * when. The callbacks write what they receive as text into one shared list, which the fixture
 * empties before a test and the first test compares as a whole, so order counts as much as
 * content. Timers read the clock and ask for more through a global pointer, which has to be set
 * before a frame runs them. The other tests look at the clock alone: its rounding, its upper end,
 * and a run with no callbacks set.
 */
#include "frame_inputs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// What the program saw, in order, as text: "key w 10 20", "up w 10 20", "move 10 20", "timer 7".
std::vector<std::string> seen;
// The timers are plain functions with no other way to the object under test, so a test that adds
// one points this at its own FrameInputs first.
FrameInputs* current = nullptr;

void keyboard(unsigned char key, int x, int y) {
    seen.push_back("key " + std::string(1, static_cast<char>(key)) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
void keyboardUp(unsigned char key, int x, int y) {
    seen.push_back("up " + std::string(1, static_cast<char>(key)) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
void motion(int x, int y) {
    seen.push_back("move " + std::to_string(x) + " " + std::to_string(y));
}
// Like the fire scene's camera: parks the pointer and asks for the next tick at once.
void parkingTimer(int value) {
    seen.push_back("timer " + std::to_string(value) + " at " +
                   std::to_string(current->elapsedMs()));
    // The event of this warp is not delivered at once but opens the next frame. The tick asked for
    // at 10 ms is due at 11, and the clock stands at 10 until the next frame, so the timer runs
    // once a frame and not in a loop.
    current->warpPointer(50, 60);
    current->addTimer(1, parkingTimer, value);
}
void slowTimer(int value) {
    seen.push_back("slow " + std::to_string(value) + " at " + std::to_string(current->elapsedMs()));
}

class FrameInputsTest : public ::testing::Test {
protected:
    // A script that does not parse fails the test here with the parser's message, but the object
    // is still made from whatever events there are.
    FrameInputs make(const std::string& script, double msPerFrame) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_TRUE(parseKeyScript(script, &events, &error)) << error;
        FrameInputs inputs(events, msPerFrame);
        inputs.keyboard = keyboard;
        inputs.keyboardUp = keyboardUp;
        inputs.passiveMotion = motion;
        return inputs;
    }
    void SetUp() override { seen.clear(); }
};

TEST_F(FrameInputsTest, WarpEventsThenScriptThenTimersOncePerFrame) {
    FrameInputs inputs = make("2:mouse=5/-3,2:a,3:w+,5:w-", 10.0);
    current = &inputs;
    EXPECT_EQ(inputs.elapsedMs(), 0);
    inputs.addTimer(1, parkingTimer, 7);
    // 35 ms falls between frame 3 (30 ms) and frame 4 (40 ms), so this timer runs in frame 4,
    // after the parking timer, which was due earlier.
    inputs.addTimer(35, slowTimer, 1);
    // The park during start-up, before any frame: its event waits for frame 1.
    inputs.warpPointer(50, 60);
    EXPECT_TRUE(seen.empty());

    for (long frame = 1; frame <= 5; ++frame) {
        inputs.startFrame(frame);
    }
    // In frame 2 the warp's event puts the pointer at 50,60 and the script's 5/-3 moves it on to
    // 55,57, where the tap of a goes down and up. The timer then parks it again, so w in frame 3
    // comes at 50,60.
    const std::vector<std::string> expected = {
        "move 50 60", "timer 7 at 10",                                                  // frame 1
        "move 50 60", "move 55 57",    "key a 55 57",   "up a 55 57", "timer 7 at 20",  // frame 2
        "move 50 60", "key w 50 60",   "timer 7 at 30",                                 // frame 3
        "move 50 60", "timer 7 at 40", "slow 1 at 40",                                  // frame 4
        "move 50 60", "up w 50 60",    "timer 7 at 50",                                 // frame 5
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameInputsTest, ClockFollowsTheFrameNumberOnly) {
    FrameInputs inputs = make("", 1000.0 / 30.0);
    inputs.startFrame(1);
    // A frame is 33.33 ms and the reading drops the fraction: 33 here, and 31 x 33.33 = 1033.33
    // gives 1033 below, although frames 2 to 30 were never started.
    EXPECT_EQ(inputs.elapsedMs(), 33);
    inputs.startFrame(31);
    EXPECT_EQ(inputs.elapsedMs(), 1033);
}

TEST_F(FrameInputsTest, ClockStopsAtTheEndOfGlutsRange) {
    // Half a second a frame, GLUT's int of milliseconds ends between frames 4294 and 4295.
    FrameInputs inputs = make("", 500000.0);
    inputs.startFrame(4294);
    EXPECT_EQ(inputs.elapsedMs(), 2147000000);
    // 4295 x 500000 = 2147500000 is past INT_MAX (2147483647), so the reading stays at INT_MAX and
    // does not turn negative.
    inputs.startFrame(4295);
    EXPECT_EQ(inputs.elapsedMs(), INT_MAX);
    inputs.startFrame(1000000000L);
    EXPECT_EQ(inputs.elapsedMs(), INT_MAX);
}

TEST_F(FrameInputsTest, WorksWithoutCallbacks) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parseKeyScript("1:q,1:mouse=1/1,2:q+,3:q-", &events, &error));
    // Built without make(), so no callback is set: keys, moves and the warp's event must pass
    // without a call, and the clock still reaches 3 x 5 ms.
    FrameInputs inputs(events, 5.0);
    inputs.warpPointer(3, 3);
    for (long frame = 1; frame <= 3; ++frame) {
        inputs.startFrame(frame);
    }
    EXPECT_EQ(inputs.elapsedMs(), 15);
}

}  // namespace
