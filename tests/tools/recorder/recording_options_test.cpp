// The frames and clock of a frame-exact run, as record.sh and the page both take them: the
// programs' own recordings, the last frame that ends a run, a clock that every front end reads
// to the same millisecond, and one line for each bad option. Runs natively and under node.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recording_options.h"

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

struct Result {
    bool ok = true;
    RecordingFrames frames;
    std::string error;
};

Result choose(const std::string& program, const Options& options, const std::string& prefix) {
    Result r;
    RecordingRequest request;
    for (const auto& [name, value] : options) {
        r.ok = r.ok && readRecordingOption(name, value, prefix, &request, &r.error);
    }
    r.ok = r.ok && chooseFrames(program, request, &r.frames, &r.error) &&
           setFrameClock(&r.frames, prefix, &r.error);
    return r;
}

TEST(RecordingOptions, ChoosesTheFramesAndTheClock) {
    struct Case {
        const char* program;
        Options options;
        long first, last, every, count;
        const char* msPerFrame;  // 1000 / (fps x every), to nine significant digits
    };
    const Case cases[] = {
        // The programs' own recordings.
        {"plainloom", {}, 1, 300, 1, 300, "33.3333333"},
        {"emberloom", {}, 1, 4785, 16, 300, "2.08333333"},
        {"emberfield", {}, 1, 599, 2, 300, "16.6666667"},
        // Any frame option leaves the program's own every aside.
        {"emberfield", {{"last", "600"}}, 1, 600, 1, 600, "33.3333333"},
        {"plainloom", {{"frame", "300"}}, 300, 300, 1, 1, "33.3333333"},
        // The last frame is the last one chosen.
        {"emberloom",
         {{"first", "5"}, {"every", "10"}, {"last", "30"}},
         5,
         25,
         10,
         3,
         "3.33333333"},
        // Frames 300, 600 ... 3000 on the clock of single frames at 30 fps.
        {"emberloom",
         {{"first", "300"}, {"every", "300"}, {"last", "3000"}, {"fps", "0.1"}},
         300,
         3000,
         300,
         10,
         "33.3333333"},
        {"plainloom", {{"fps", "12.5"}}, 1, 300, 1, 300, "80"},
        {"plainloom", {{"fps", "9999.999"}, {"frame", "1"}}, 1, 1, 1, 1, "0.10000001"},
        // The later option counts.
        {"plainloom", {{"first", "3"}, {"frame", "7"}}, 7, 7, 1, 1, "33.3333333"},
        {"plainloom", {{"frame", "7"}, {"first", "3"}}, 3, 7, 1, 5, "33.3333333"},
        // 1000 s a frame: frame 2147 is the last before GLUT's clock would wrap.
        {"plainloom", {{"fps", "0.001"}, {"frame", "2147"}}, 2147, 2147, 1, 1, "1000000"},
    };
    for (const Case& c : cases) {
        const Result r = choose(c.program, c.options, "--");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.frames.first, c.first) << c.program;
        EXPECT_EQ(r.frames.last, c.last) << c.program;
        EXPECT_EQ(r.frames.every, c.every) << c.program;
        EXPECT_EQ(r.frames.count, c.count) << c.program;
        EXPECT_EQ(msPerFrameText(r.frames.msPerFrame), c.msPerFrame) << c.program;
        // The step is the text the recorder reads, to the bit.
        EXPECT_EQ(r.frames.msPerFrame, std::stod(c.msPerFrame)) << c.program;
    }
}

TEST(RecordingOptions, RefusesABadOptionWithOneLine) {
    const std::pair<Options, std::string> cases[] = {
        {{{"last", "0"}}, "--last needs a whole number from 1, not '0'"},
        {{{"every", "1e3"}}, "--every needs a whole number from 1, not '1e3'"},
        {{{"first", "-5"}}, "--first needs a whole number from 1, not '-5'"},
        {{{"first", "07"}}, "--first needs a whole number from 1, not '07'"},
        {{{"frame", "1234567890"}}, "--frame needs a whole number from 1, not '1234567890'"},
        {{{"fps", "0"}}, "--fps needs a positive number of frames per second, not '0'"},
        {{{"fps", "30.0001"}}, "--fps needs a positive number of frames per second, not '30.0001'"},
        {{{"fps", ".5"}}, "--fps needs a positive number of frames per second, not '.5'"},
        {{{"fps", "10000"}}, "--fps needs a positive number of frames per second, not '10000'"},
        {{{"fps", ""}}, "--fps needs a positive number of frames per second, not ''"},
        // The first bad option is the one named.
        {{{"every", "0"}, {"fps", "0"}}, "--every needs a whole number from 1, not '0'"},
        {{{"first", "10"}, {"last", "5"}}, "the last frame (5) comes before the first (10)"},
        {{{"fps", "0.001"}, {"frame", "2148"}},
         "frame 2148 would come after 2^31 ms (24.8 days) on the program's clock, which advances "
         "1000 / (fps x every) ms a frame: raise --fps or --every, or lower --last"},
    };
    for (const auto& [options, error] : cases) {
        const Result r = choose("emberloom", options, "--");
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

TEST(RecordingOptions, NamesTheOptionsAsTheCallerWritesThem) {
    EXPECT_EQ(choose("plainloom", {{"every", "x"}}, "").error,
              "every needs a whole number from 1, not 'x'");
    const std::string late = choose("plainloom", {{"frame", "999999999"}}, "").error;
    EXPECT_NE(late.find("raise fps or every, or lower last"), std::string::npos) << late;
}

}  // namespace
