// A replay's text, as the desktop and the page both read and write it (the web build runs these
// under node too, where long has 32 bits): entries written read back as written, and every
// malformed, truncated or foreign text is refused with one line.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "replay_encoder.h"
#include "replay_format.h"

namespace {

TEST(ReplayText, ReadingsAtTheEndsOfGlutsClockReadBack) {
    ReplayEncoder encoder;
    std::string text = ReplayEncoder::header("emberloom");
    const int readings[] = {INT_MAX, INT_MIN, 0, INT_MIN, INT_MAX};
    for (const int reading : readings) {
        encoder.clock(reading);
        encoder.key('k', 27, 1000000, -1000000);
        encoder.endLine();
        text += encoder.line();
        encoder.clearLine();
    }
    text += "end 5\n";
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(text, "emberloom", &replay, &error)) << error << "\n" << text;
    ASSERT_EQ(replay.frames(), 5);
    for (size_t i = 0; i < 5; ++i) {
        const ReplayToken& clock = replay.tokens[replay.lineStarts[i]];
        const ReplayToken& key = replay.tokens[replay.lineStarts[i] + 1];
        EXPECT_EQ(clock.a, readings[i]);
        EXPECT_EQ(key.x, 1000000);
        EXPECT_EQ(key.y, -1000000);
    }
}

TEST(ReplayText, AForeignMalformedOrTruncatedReplayIsRefusedInOneLine) {
    const std::string head = "emberreplay 1 emberfield\n";
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "not a replay"},
        {"emberreplay 1 emberfield", "not a replay"},
        {"key script\n", "not a replay"},
        {"emberreplay 2 emberfield\n3\nend 1\n", "of format version '2', not 1"},
        {"emberreplay 1 emberloom\n3\nend 1\n", "a replay of 'emberloom', not of emberfield"},
        {head + "3\n", "truncated (no 'end' line)"},
        {head + "3\nend 1", "truncated (no line end at its end)"},
        {head + "3\n4\nend 1\n", "line 4 of the replay holds an end of 1 frames after 2"},
        {head + "end 0\n", "holds no frame"},
        {head + "3\nend 1\n4\n", "an end before further lines"},
        {head + "3\nend x\n", "a malformed number"},
        {head + "x3\nend 1\n", "line 2 of the replay holds an unknown entry"},
        {head + "3  4\nend 1\n", "an unknown entry"},
        {head + "3 \nend 1\n", "not separated by single spaces"},
        {head + "03\nend 1\n", "a malformed number"},
        {head + "-0\nend 1\n", "a malformed number"},
        {head + "k256\nend 1\n", "a number out of range"},
        {head + "s65536\nend 1\n", "a number out of range"},
        {head + "k1@1000001,0\nend 1\n", "a number out of range"},
        {head + "m1\nend 1\n", "a malformed pair of numbers"},
        {head + "m12345678901,0\nend 1\n", "a number out of range"},
        {head + "v4\nend 1\n", "a number out of range"},
        {head + "e2\nend 1\n", "a number out of range"},
        {head + "gq=1\nend 1\n", "a malformed geometry"},
        {head + "gw1\nend 1\n", "a malformed geometry"},
        {head + "2147483647 1\nend 1\n", "a clock reading out of GLUT's range"},
        {head + "-2147483648 -1\nend 1\n", "a clock reading out of GLUT's range"},
        {head + "3\r\nend 1\n", "not printable ASCII"},
        {head + "3\xc3\xa9\nend 1\n", "not printable ASCII"},
        {head + std::string("3\0\n", 3) + "end 1\n", "not printable ASCII"},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, "emberfield", &replay, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
