// The page's recorder options from its address's query: whether it asks for a run at all, the
// options named as the query names them, and the key script parsed as the desktop's.

#include <gtest/gtest.h>

#include <string>

#include "query_options.h"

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

// Any option asks for a run, so that a misspelt one is refused rather than ignored.
TEST(QueryOptions, AnyOptionAsksForARun) {
    EXPECT_FALSE(wantsRecording({}));
    EXPECT_TRUE(wantsRecording({{"keys", ""}}));
    EXPECT_TRUE(wantsRecording({{"fps", "12"}}));
    EXPECT_TRUE(wantsRecording({{"unknown", "1"}}));
}

// Sites and mail tag the links they pass on: the tags are neither a run nor a fault.
TEST(QueryOptions, TrackingParametersAreIgnored) {
    const Query tags = {{"utm_source", "x"}, {"utm_campaign", ""}, {"fbclid", "a+b"},
                        {"gclid", "1"},      {"mc_cid", "2"},      {"mc_eid", "3"}};
    EXPECT_FALSE(wantsRecording(tags));
    Query tagged = tags;
    tagged.emplace_back("frame", "5");
    tagged.emplace_back("utm_source", "y");
    const Read r = read("plainloom", tagged);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.frames.last, 5);
    EXPECT_TRUE(wantsRecording({{"utm", "x"}}));
    EXPECT_EQ(read("plainloom", {{"utmsource", "x"}}).error,
              "unknown option 'utmsource' (the options are first, last, frame, every, fps and "
              "keys)");
}

// An address gives no order to make the later of two values win, and a misspelt option would
// otherwise run the program's own recording without a word.
TEST(QueryOptions, UnknownAndRepeatedOptionsAreRefused) {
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

TEST(QueryOptions, FrameSetsBothEndsWhateverTheQuerysOrder) {
    const Read r = read("emberloom", {{"frame", "40"}, {"first", "3"}, {"last", "90"}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.frames.first, 40);
    EXPECT_EQ(r.options.frames.last, 40);
}

TEST(QueryOptions, TheScriptIsTheDesktopParsersOwn) {
    const Read r = read("emberfield", {{"keys", "1:3,1:6,2:mouse=40/-72"}});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.options.script.size(), 3u);
    EXPECT_EQ(r.options.script[2].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(r.options.script[2].dy, -72);
}

TEST(QueryOptions, BadOptionsAreNamedAsTheQueryNamesThem) {
    const std::pair<Query, std::string> cases[] = {
        {{{"last", "0"}}, "last needs a whole number from 1, not '0'"},
        {{{"fps", "0"}}, "fps needs a positive number of frames per second, not '0'"},
        {{{"first", "10"}, {"last", "5"}}, "the last frame (5) comes before the first (10)"},
        {{{"keys", "1:zz"}},
         "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"},
        {{{"keys", ""}}, "keys needs a key script, not ''"},
        {{{"frame", ""}}, "frame needs a whole number from 1, not ''"},
        {{{std::string(100, 'x') + "\n", "1"}},
         "unknown option '" + std::string(77, 'x') +
             "...' (the options are first, last, frame, every, fps and keys)"},
    };
    for (const auto& [query, error] : cases) {
        const Read r = read("emberloom", query);
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
