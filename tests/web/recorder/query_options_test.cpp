// The page's recorder options from its address's query: whether it asks for a run at all, the
// options named as the query names them, and the key script parsed as the desktop's.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "query_options.h"

namespace {

struct Read {
    bool ok;
    RecordingOptions options;
    std::string error;
};

OptionLookup lookup(const std::map<std::string, std::string>& query) {
    return [query](const std::string& name) -> std::optional<std::string> {
        const auto found = query.find(name);
        if (found == query.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

Read read(const std::string& program, const std::map<std::string, std::string>& query) {
    Read r;
    r.ok = readRecordingOptions(program, lookup(query), &r.options, &r.error);
    return r;
}

TEST(QueryOptions, OnlyAQueryThatNamesAnOptionAsksForARun) {
    EXPECT_FALSE(wantsRecording(lookup({})));
    EXPECT_FALSE(wantsRecording(lookup({{"program", "emberfield"}})));
    EXPECT_TRUE(wantsRecording(lookup({{"keys", ""}})));
    EXPECT_TRUE(wantsRecording(lookup({{"fps", "12"}})));
}

TEST(QueryOptions, FrameSetsBothEndsWhateverTheQuerysOrder) {
    const Read r = read("emberloom", {{"frame", "40"}, {"first", "3"}, {"last", "90"}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.frames.first, 40);
    EXPECT_EQ(r.options.frames.last, 40);
}

TEST(QueryOptions, TheScriptIsTheDesktopParsersOwn) {
    const Read r = read("emberfield", {{"keys", "1:3,1:5,2:mouse=-300/-720"}});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.options.script.size(), 3u);
    EXPECT_EQ(r.options.script[2].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(r.options.script[2].dy, -720);
}

TEST(QueryOptions, BadOptionsAreNamedAsTheQueryNamesThem) {
    const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
        {{{"last", "0"}}, "last needs a whole number from 1, not '0'"},
        {{{"fps", "0"}}, "fps needs a positive number of frames per second, not '0'"},
        {{{"first", "10"}, {"last", "5"}}, "the last frame (5) comes before the first (10)"},
        {{{"keys", "1:zz"}},
         "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"},
    };
    for (const auto& [query, error] : cases) {
        const Read r = read("emberloom", query);
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
