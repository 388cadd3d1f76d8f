// The cloth programs whatever their standard output is: closed, a pipe whose reader goes away,
// or a device that refuses every write. The frame-rate line is a report; none of these may stop
// the program drawing, answering keys or ending with status 0 on Escape.

#include "e2e_test.h"

#include <ostream>

namespace e2e {
namespace {

using std::chrono::milliseconds;

// Frame-rate lines come more than a second apart: in this time two at least fall due.
constexpr milliseconds kTwoLinesDue{3000};

struct Case {
    const char* title;
    const char* path;
    StdoutTo stdoutTo;
    const char* name;  // for the test's name
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.title << " " << c.name;
}

bool springsShown(const Image& frame) {
    return measure(frame, isClothBlue).count < 100 && measure(frame, isSpringRed).count >= 2000;
}

bool surfaceShown(const Image& frame) {
    return measure(frame, isClothBlue).count >= 10000;
}

class StandardOutputTest : public E2eTest, public ::testing::WithParamInterface<Case> {
protected:
    // Switches the springs view on and off until span has passed, each time on a fresh layout
    // (so the cloth is whole), and fails at the first switch that does not show.
    void keepsAnsweringKeysFor(AppSession& s, milliseconds span) {
        auto until = std::chrono::steady_clock::now() + span;
        int round = 0;
        do {
            ++round;
            s.tap("1s");
            ASSERT_TRUE(s.waitFor(springsShown))
                << "round " << round << "; " << s.report("springs-" + std::to_string(round));
            s.tap("1S");
            ASSERT_TRUE(s.waitFor(surfaceShown))
                << "round " << round << "; " << s.report("surface-" + std::to_string(round));
        } while (std::chrono::steady_clock::now() < until);
    }
};

TEST_P(StandardOutputTest, ProgramDrawsAnswersKeysAndEndsWithStatusZero) {
    const Case& c = GetParam();
    AppSession& s = start(c.path, c.title, c.stdoutTo);
    if (c.stdoutTo == StdoutTo::Pipe) {
        // The reader takes the first line and goes away, as `head -1` does.
        std::string line = s.app().readPipeLine(kWaitTimeout);
        ASSERT_FALSE(line.empty()) << "no frame-rate line in the pipe; " << s.report("pipe-line");
        s.app().closePipe();
    }
    keepsAnsweringKeysFor(s, kTwoLinesDue);
    ASSERT_TRUE(s.app().running()) << s.report("running");
    expectEscapeEndsWithStatusZero(s);
}

const Case kCases[] = {
    {"emberloom", E2E_EMBERLOOM_PATH, StdoutTo::Closed, "Closed"},
    {"emberloom", E2E_EMBERLOOM_PATH, StdoutTo::Pipe, "PipeReaderGone"},
    {"emberloom", E2E_EMBERLOOM_PATH, StdoutTo::FullDevice, "DevFull"},
    {"plainloom", E2E_PLAINLOOM_PATH, StdoutTo::Closed, "Closed"},
    {"plainloom", E2E_PLAINLOOM_PATH, StdoutTo::Pipe, "PipeReaderGone"},
    {"plainloom", E2E_PLAINLOOM_PATH, StdoutTo::FullDevice, "DevFull"},
};

INSTANTIATE_TEST_SUITE_P(ClothPrograms, StandardOutputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.title) + info.param.name;
                         });

}  // namespace
}  // namespace e2e
