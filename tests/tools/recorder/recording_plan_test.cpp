// record.sh's options as recording_plan takes them: what the desktop adds to the page's rules
// (the output's format and width, the key script from a file, the time limit), and the first bad
// argument named in one line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "recording_plan.h"

namespace {

struct Result {
    bool ok;
    RecordingPlan plan;
    std::string error;
};

Result plan(const std::vector<std::string>& arguments) {
    Result r;
    r.ok = planRecording(arguments, &r.plan, &r.error);
    return r;
}

TEST(RecordingPlan, AnImageIsTheLastFrameOfTheProgramsOwnRecording) {
    const Result own = plan({"emberfield", "--format", "png"});
    ASSERT_TRUE(own.ok) << own.error;
    EXPECT_EQ(own.plan.frames.first, 600);
    EXPECT_EQ(own.plan.frames.last, 600);
    EXPECT_EQ(own.plan.frames.count, 1);
    // On the clock of every 2nd frame, as in the recording.
    EXPECT_EQ(own.plan.frames.every, 2);
    EXPECT_EQ(msPerFrameText(own.plan.frames.msPerFrame), "16.6666667");

    const Result chosen = plan({"plainloom", "--format", "png", "--every", "3", "--last", "9"});
    EXPECT_FALSE(chosen.ok);
    EXPECT_EQ(chosen.error, "a .png holds one frame: give --frame N");
    // A model of a frame likewise.
    const Result model = plan({"emberloom", "--format", "obj"});
    ASSERT_TRUE(model.ok) << model.error;
    EXPECT_EQ(model.plan.frames.count, 1);
    const Result models = plan({"emberloom", "--format", "obj", "--first", "1", "--last", "2"});
    EXPECT_EQ(models.error, "an .obj holds one frame: give --frame N");
}

TEST(RecordingPlan, GivesTheTimeLimitAndReadsTheKeyScriptFile) {
    const std::string path = testing::TempDir() + "recording_plan_test.keys";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("1:s,2:w+\n\n", file);
    std::fclose(file);
    const Result r = plan(
        {"plainloom", "--format", "gif", "--width", "101", "--last", "600", "--keys-file", path});
    EXPECT_TRUE(r.ok) << r.error;
    // A minute to start, and 20 frames a second at the slowest.
    EXPECT_EQ(r.plan.timeLimitSeconds, 60 + 600 / 20);
    std::remove(path.c_str());
}

TEST(RecordingPlan, RefusesTheFirstBadArgumentWithOneLine) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"emberloom", "--format", "mp4", "--width", "101"}, "an .mp4 needs an even --width"},
        {{"emberloom", "--width", "15"}, "--width must be from 16 to 8192 pixels"},
        {{"emberloom", "--width", "8193"}, "--width must be from 16 to 8192 pixels"},
        {{"emberloom", "--width", "wide"}, "--width needs a whole number from 1, not 'wide'"},
        {{"emberloom", "--every", "0", "--width", "5"},
         "--every needs a whole number from 1, not '0'"},
        {{"emberloom", "--width", "5", "--every", "0"}, "--width must be from 16 to 8192 pixels"},
        {{"emberloom", "--last", "5", "--keys", "1:zz"},
         "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"},
        {{"emberloom", "--keys-file", "/no/such/file"},
         "cannot read the key script file /no/such/file: No such file or directory"},
        {{"emberloom", "--format", "avi"}, "--format must be mp4, gif, png or obj, not 'avi'"},
        {{"emberloom", "--speed", "2"}, "unknown option '--speed'"},
        {{"emberloom", "--last"}, "option --last needs a value"},
        // An empty value is a bad one, not the default.
        {{"emberloom", "--keys", ""}, "--keys needs a key script, not ''"},
        {{"emberloom", "--last", ""}, "--last needs a whole number from 1, not ''"},
        // The value named shortened and escaped, on one line.
        {{"emberloom", "--last", "12\n" + std::string(200, '9')},
         "--last needs a whole number from 1, not '12\\n" + std::string(73, '9') + "...'"},
        {{"emberloom", "--keys", "1:s,2:\x1b[31m"},
         "key script entry '2:\\x1b[31m': expected a key, KEY+, KEY- or mouse=DX/DY after the "
         "frame"},
    };
    for (const auto& [arguments, error] : cases) {
        const Result r = plan(arguments);
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
