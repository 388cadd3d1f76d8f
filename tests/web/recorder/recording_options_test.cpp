// The page's recorder options are read as scripts/record.sh reads its own: the same defaults,
// the same last frame, the same clock to the bit, and a one-line error for each bad option.

#include <gtest/gtest.h>

#include <string>

#include "recording_options.h"

namespace {

struct Read {
    bool ok;
    RecordingOptions options;
    std::string error;
};

Read read(const std::string& program, const Query& query) {
    Read r;
    r.ok = readRecordingOptions(program, query, &r.options, &r.error);
    return r;
}

TEST(RecordingOptions, FramesAndClockAsRecordShChoosesThem) {
    struct Case {
        const char* program;
        Query query;
        long first, last, every;
        double msPerFrame;  // as record.sh prints it: nine significant digits
    };
    const Case cases[] = {
        {"emberfield", {{"last", "600"}}, 1, 600, 1, 33.3333333},
        {"emberfield", {{"keys", "1:3"}}, 1, 599, 2, 16.6666667},
        {"emberloom", {{"keys", ""}}, 1, 4785, 16, 2.08333333},
        {"plainloom", {{"frame", "300"}}, 300, 300, 1, 33.3333333},
        // One run for frames 300, 1500 and 3000 on the clock of single frames at 30 fps.
        {"emberloom",
         {{"first", "300"}, {"every", "300"}, {"last", "3000"}, {"fps", "0.1"}},
         300,
         3000,
         300,
         33.3333333},
        // The last frame is the last one chosen.
        {"emberloom", {{"first", "5"}, {"every", "10"}, {"last", "30"}}, 5, 25, 10, 3.33333333},
        {"plainloom", {{"fps", "12.5"}}, 1, 300, 1, 80.0},
    };
    for (const Case& c : cases) {
        const Read r = read(c.program, c.query);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.options.first, c.first);
        EXPECT_EQ(r.options.last, c.last);
        EXPECT_EQ(r.options.every, c.every);
        EXPECT_EQ(r.options.msPerFrame, c.msPerFrame);
    }
}

TEST(RecordingOptions, TheScriptIsTheDesktopParsersOwn) {
    const Read r = read("emberfield", {{"keys", "1:3,1:5,2:mouse=-300/-720"}});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.options.script.size(), 3u);
    EXPECT_EQ(r.options.script[2].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(r.options.script[2].dy, -720);
}

TEST(RecordingOptions, BadOptionsAreRefusedWithOneLine) {
    const std::pair<Query, std::string> cases[] = {
        {{{"last", "0"}}, "last needs a whole number from 1, not '0'"},
        {{{"every", "1e3"}}, "every needs a whole number from 1, not '1e3'"},
        {{{"frame", "1234567890"}}, "frame needs a whole number from 1, not '1234567890'"},
        {{{"fps", "0"}}, "fps needs a positive number of frames per second, not '0'"},
        {{{"fps", "30.0001"}}, "fps needs a positive number of frames per second, not '30.0001'"},
        {{{"first", "10"}, {"last", "5"}}, "the last frame (5) comes before the first (10)"},
        {{{"keys", "1:zz"}},
         "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"},
    };
    for (const auto& [query, error] : cases) {
        const Read r = read("emberloom", query);
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
    const Read late = read("emberloom", {{"frame", "999999999"}});
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.error.find("2^31 ms"), std::string::npos) << late.error;
}

// An address gives no order to make the later of two values win, and a misspelt option would
// otherwise run the program's own recording without a word.
TEST(RecordingOptions, UnknownAndRepeatedOptionsAreRefused) {
    const std::pair<Query, std::string> cases[] = {
        {{{"unknown", "1"}},
         "unknown option 'unknown' (the options are first, last, frame, every, fps and keys)"},
        {{{"last", "10"}, {"Frame", "5"}},
         "unknown option 'Frame' (the options are first, last, frame, every, fps and keys)"},
        {{{"frame", "5"}, {"frame", "6"}}, "option 'frame' is given twice"},
        {{{"keys", "1:s"}, {"last", "9"}, {"keys", "1:s"}}, "option 'keys' is given twice"},
    };
    for (const auto& [query, error] : cases) {
        const Read r = read("plainloom", query);
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

TEST(RecordingOptions, AnyOptionAsksForARun) {
    EXPECT_FALSE(wantsRecording({}));
    EXPECT_TRUE(wantsRecording({{"keys", ""}}));
    EXPECT_TRUE(wantsRecording({{"unknown", "1"}}));
}

}  // namespace
