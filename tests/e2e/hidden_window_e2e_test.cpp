// A hidden window, unmapped (as minimising does) or fully covered by another window: the toolkit
// draws nothing there, so the program must wait for events instead of spinning on frames that are
// never drawn, and draw on as soon as it shows again. Linux programs only: the processor time is
// read from /proc.

#include "e2e_test.h"

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

using std::chrono::milliseconds;

// Time for the program to hear that its window is hidden, then the time watched. Here time is the
// measure itself, not a wait for something to happen: what is checked is that nothing happens, a
// hidden program's processor time staying near zero over a span of wall-clock time. A hidden
// window draws no frame and sends no event that a wait could end on.
constexpr milliseconds kHearOfIt{300};
constexpr milliseconds kWatched{2000};
// A program spinning on redisplays takes most of a core even on a loaded machine; one that waits
// takes next to nothing.
constexpr milliseconds kMostCpuWhileHidden{kWatched / 10};

struct Case {
    const char* title;
    const char* path;
    bool covered;  // else unmapped
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.title << (c.covered ? " covered" : " unmapped");
}

class HiddenWindowTest : public E2eTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HiddenWindowTest, WaitsWithoutSpinningAndDrawsOnWhenShownAgain) {
    const Case& c = GetParam();
    AppSession& s = start(c.path, c.title);
    const WindowGeometry where = s.x().geometry(s.window());
    WindowId cover = 0;
    if (c.covered) {
        cover = s.x().createWindow(where.x, where.y, where.width, where.height);
    } else {
        s.x().unmap(s.window());
    }
    std::this_thread::sleep_for(kHearOfIt);
    const milliseconds before = s.app().cpuTime();
    std::this_thread::sleep_for(kWatched);
    const milliseconds used = s.app().cpuTime() - before;
    EXPECT_LT(used.count(), kMostCpuWhileHidden.count())
        << "ms of processor time in " << kWatched.count() << " ms hidden";
    ASSERT_TRUE(s.app().running()) << s.report("hidden");

    if (c.covered) {
        s.x().unmap(cover);
    } else {
        s.x().map(s.window());
    }
    // Drawing goes on: the cloth programs show their springs view at a key, and the fire scene's
    // flames never look the same twice.
    if (std::string(c.title) == "emberfield") {
        ASSERT_TRUE(s.grab());
        const Image shown = s.frame();
        EXPECT_TRUE(s.waitFor([&](const Image& frame) { return frame.rgb != shown.rgb; }))
            << "the window stopped changing; " << s.report("shown-again");
    } else {
        s.tap("s");
        EXPECT_TRUE(s.waitFor([](const Image& frame) {
            return measure(frame, isSpringRed).count >= 2000;
        })) << "no springs view after the window showed again; "
            << s.report("shown-again");
    }
}

const Case kCases[] = {
    {"emberloom", E2E_EMBERLOOM_PATH, false},   {"emberloom", E2E_EMBERLOOM_PATH, true},
    {"plainloom", E2E_PLAINLOOM_PATH, false},   {"plainloom", E2E_PLAINLOOM_PATH, true},
    {"emberfield", E2E_EMBERFIELD_PATH, false}, {"emberfield", E2E_EMBERFIELD_PATH, true},
};

INSTANTIATE_TEST_SUITE_P(Programs, HiddenWindowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.title) +
                                    (info.param.covered ? "Covered" : "Unmapped");
                         });

// The frame-rate line after the window was unmapped for a while: its figure counts the frames
// drawn since the window showed, so it is close to the next figure, which the hidden time cannot
// reach. Averaged over the 9 s hidden as well, it would be a tenth of the rate or less. On a
// loaded machine two right figures in a row were seen to differ by 1.7 times, so the check allows
// 4 times either way: 2.5 times short of the wrong figure. The hidden time is the measure: the
// figure is frames per second of wall-clock time, and the wrong one would count the hidden span.
TEST_F(E2eTest, TheFirstFrameRateAfterAHiddenWindowCountsFromDrawingAgain) {
    constexpr milliseconds kHidden{9000};
    constexpr double kLoadSpread = 4;
    AppSession& s = start(E2E_EMBERLOOM_PATH, "emberloom");
    const auto linesAfter = [&s](size_t lines, size_t more) {
        return s.waitForOutput(
            [&](const std::vector<std::string>& now) { return now.size() >= lines + more; });
    };
    ASSERT_TRUE(linesAfter(0, 1)) << s.report("first-line");
    s.x().unmap(s.window());
    std::this_thread::sleep_for(kHidden);
    const size_t before = s.app().outputLines().size();
    s.x().map(s.window());
    ASSERT_TRUE(linesAfter(before, 2)) << s.report("lines-after");
    const std::vector<std::string> lines = s.app().outputLines();
    const double first = std::stod(lines[before]);
    const double next = std::stod(lines[before + 1]);
    EXPECT_GT(first, next / kLoadSpread) << "then " << next << " frames a second";
    EXPECT_LT(first, next * kLoadSpread) << "then " << next << " frames a second";
}

}  // namespace
}  // namespace e2e
