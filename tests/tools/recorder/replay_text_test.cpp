// A replay's text, as the desktop and the page both read and write it (the web build runs these
// under node too, where long has 32 bits): entries written read back as written, and every
// malformed, truncated or foreign text is refused with one line.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "replay_encoder.h"
#include "replay_format.h"
#include "replay_player.h"

namespace {

// What a program saw of a foreign replay, in order.
std::vector<std::string> seen;
ReplayPlayer* current = nullptr;
bool timerReads = false;  // the timer reads the clock and parks the pointer, as on X

std::string clockRead() {
    int reading = -1;
    std::string error;
    EXPECT_TRUE(current->clock(&reading, &error)) << error;
    return std::to_string(reading);
}
void tick(int value) {
    seen.push_back(timerReads ? "tick at " + clockRead() : "tick");
    if (timerReads) {
        current->warpPointer(512, 384);
    }
    current->addTimer(tick, value);
}
void moved(int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
}

// Plays `lines` of a replay kept where `origin` says to a program whose timer reads or not;
// each frame's display reads the clock once.
std::vector<std::string> playForeign(const std::string& origin, const std::string& lines,
                                     long frames, bool reads) {
    Replay replay;
    std::string error;
    const std::string text = ReplayEncoder::header("emberfield", origin) + lines + "end " +
                             std::to_string(frames) + "\n";
    EXPECT_TRUE(parseReplay(text, "emberfield", &replay, &error)) << error;
    EXPECT_EQ(replay.origin, origin);
    ReplayPlayer player(std::move(replay), true);
    current = &player;
    seen.clear();
    timerReads = reads;
    player.passiveMotion = moved;
    player.addTimer(tick, 0);
    for (long frame = 1; frame <= frames; ++frame) {
        EXPECT_TRUE(player.startFrame(frame, &error)) << error;
        seen.push_back("display at " + clockRead());
        EXPECT_TRUE(player.endFrame(&error)) << error;
    }
    return seen;
}

// The desktop's replay in the page: the focus query's and the park's readings after each tick,
// and the warps' events, are the desktop's alone.
TEST(ReplayText, AForeignReplayIsMatchedByTimeNotReadingByReading) {
    EXPECT_EQ(playForeign("", "m5,1 t 3 0 t 4 6\nw t 2 9\n", 2, false),
              (std::vector<std::string>{"move 5,1", "tick", "tick", "display at 13", "tick",
                                        "display at 24"}));
    // The page's on the desktop: a timer that reads gets the clock as last read, and its park
    // gets its event at once, before the next entry.
    EXPECT_EQ(playForeign("page", "gw=1024 t m3,0 t 16\nt 17\n", 2, true),
              (std::vector<std::string>{"tick at 0", "move 512,384", "move 515,384", "tick at 0",
                                        "move 512,384", "display at 16", "tick at 16",
                                        "move 512,384", "display at 33"}));
}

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
