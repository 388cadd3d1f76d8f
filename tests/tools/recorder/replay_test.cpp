// Replays' files: what the capture library writes reads back as the same entries, the player
// gives them to a program in order and stops a program that reads otherwise, and a damaged,
// truncated or foreign file is refused with one line (the text itself: replay_text_test.cpp).

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recording_plan.h"
#include "replay_format.h"
#include "replay_player.h"
#include "replay_writer.h"

namespace {

// Gives the same folder for the whole process and makes it if it is missing, so a test may call it
// again for the path. The tests remove it with all it holds when they end.
std::filesystem::path scratch() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("replay_test." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// What the program saw, in order.
std::vector<std::string> seen;
// The program's side of the run, readClock() and timer(), reaches the player through this pointer,
// so it is set before the first reading or frame.
ReplayPlayer* current = nullptr;

std::string at(int x, int y) {
    return " " + std::to_string(x) + "," + std::to_string(y);
}
void keyboard(unsigned char key, int x, int y) {
    seen.push_back("key " + std::to_string(key) + at(x, y));
}
void keyboardUp(unsigned char key, int x, int y) {
    seen.push_back("up " + std::to_string(key) + at(x, y));
}
void special(int key, int x, int y) {
    seen.push_back("special " + std::to_string(key) + at(x, y));
}
void motion(int x, int y) {
    seen.push_back("move" + at(x, y));
}
void drag(int x, int y) {
    seen.push_back("drag" + at(x, y));
}
void windowStatus(int state) {
    seen.push_back("status " + std::to_string(state));
}
// A refused reading fails the test here, but the function still returns, so the callback that
// asked goes on.
int readClock() {
    int reading = -1;
    std::string error;
    EXPECT_TRUE(current->clock(&reading, &error)) << error;
    return reading;
}
// Like the fire scene's camera: reads the clock, parks the pointer, asks for the next tick.
void timer(int value) {
    // The reading is part of the replay: the player expects the program to read the clock in the
    // timer just as it did when captured. The warp below is needed too, as a w entry is refused if
    // the program never warped the pointer.
    seen.push_back("timer " + std::to_string(value) + " at " + std::to_string(readClock()));
    current->warpPointer(512, 384);
    // Counting up tells the ticks apart in the list: the first shows as 1, the next as 2.
    current->addTimer(timer, value + 1);
}

// A run as the capture library sees it: two frames, each with its display's clock reading.
void writeRun(ReplayWriter& w) {
    w.clock(5);  // set-up
    w.geometry(static_cast<int>(ReplayGeometry::WindowWidth), 1024);
    w.status(2);
    w.pointer(false, 500, 380);
    w.key('k', 'w', 500, 380);
    // The release comes at 7,9 and not where the pointer was last seen, so its position is written
    // with it as u119@7,9. The press before it came at the pointer's place and is written without
    // one.
    w.key('u', 'w', 7, 9);
    w.timer(0);
    w.clock(16);
    w.warp(512, 384);
    w.clock(17);  // display
    w.endFrame();
    w.pointer(false, 512, 384);  // the warp's own event
    w.pointer(true, 510, 390);
    w.key('s', 101, 510, 390);
    w.timer(0);
    w.clock(40);
    w.warp(512, 384);
    w.geometry(static_cast<int>(ReplayGeometry::WindowWidth), 1024);  // unchanged: not written
    w.clock(41);
    w.endFrame();
    // No endFrame() follows, so this key does not appear in the file, which ends at frame 2.
    w.key('k', 27, 512, 384);  // Esc: the frame it came in was never drawn
}

TEST(Replay, AWrittenRunReadsBackAndPlaysInTheOrderItCame) {
    const std::string path = (scratch() / "run.replay").string();
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, "emberfield", &error)) << error;
    writeRun(writer);
    // finish() returns null on success and otherwise the message that says what went wrong.
    ASSERT_EQ(writer.finish(), nullptr);

    gzFile file = gzopen(path.c_str(), "rb");
    // Filled with zeros and read one byte short of its size, so the text always ends in a null for
    // the comparison.
    char text[512] = {};
    gzread(file, text, sizeof text - 1);
    gzclose(file);
    // Clock readings after the first are written as differences: 5, then 16 - 5 = 11, 17 - 16 = 1,
    // 40 - 17 = 23 and 41 - 40 = 1. The drag to 510,390 is d-2,6, counted from the warp's 512,384.
    // The warp's own event becomes a bare w, and the calls to warp() leave no entry, since the
    // program will make them again.
    EXPECT_STREQ(text,
                 "emberreplay 1 emberfield\n"
                 "5 gw=1024 v2 m500,380 k119 u119@7,9 t 11 1\n"
                 "w d-2,6 s101 t 23 1\n"
                 "end 2\n");

    Replay replay;
    ASSERT_TRUE(readReplayFile(path, "emberfield", &replay, &error)) << error;
    ASSERT_EQ(replay.frames(), 2);
    // The player takes the replay over, so the frame count is checked before this.
    ReplayPlayer player(std::move(replay));
    current = &player;
    seen.clear();
    player.keyboard = keyboard;
    player.keyboardUp = keyboardUp;
    player.special = special;
    player.passiveMotion = motion;
    player.motion = drag;
    player.windowStatus = windowStatus;
    // A t entry runs a timer the program has set, so one must be waiting before frame 1 starts.
    player.addTimer(timer, 1);
    // This is the reading from set-up. It has to be taken before startFrame(), since the replay
    // holds it ahead of the first frame's events.
    EXPECT_EQ(readClock(), 5);
    int width = 0;
    ASSERT_TRUE(player.startFrame(1, &error)) << error;
    EXPECT_TRUE(player.geometry(static_cast<int>(ReplayGeometry::WindowWidth), &width, &error));
    EXPECT_EQ(width, 1024);
    // The 16 in between was read by the timer during startFrame(), so the display gets the next
    // one, 17.
    EXPECT_EQ(readClock(), 17);
    ASSERT_TRUE(player.endFrame(&error)) << error;
    ASSERT_TRUE(player.startFrame(2, &error)) << error;
    EXPECT_EQ(readClock(), 41);
    ASSERT_TRUE(player.endFrame(&error)) << error;
    EXPECT_EQ(seen,
              (std::vector<std::string>{"status 2", "move 500,380", "key 119 500,380", "up 119 7,9",
                                        "timer 1 at 16", "move 512,384", "drag 510,390",
                                        "special 101 510,390", "timer 2 at 40"}));
    EXPECT_FALSE(player.startFrame(3, &error));
    EXPECT_EQ(error, "the replay ends at frame 2");
    std::filesystem::remove_all(scratch());
}

TEST(Replay, AProgramThatReadsOtherwiseThanTheReplayIsStopped) {
    // Plays a one-frame replay against a program that sets the given number of timers and reads
    // the clock so many times in the frame. Returns the first error, or "played" if the frame ends
    // well.
    const auto played = [](const std::string& lines, int readsInFrame, int timers) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(parseReplay("emberreplay 1 emberfield\n" + lines + "end 1\n", "emberfield",
                                &replay, &error))
            << error;
        ReplayPlayer player(std::move(replay));
        // Set again for each call, because the player lives no longer than the call.
        current = &player;
        for (int i = 0; i < timers; ++i) {
            player.addTimer(timer, i);
        }
        if (!player.startFrame(1, &error)) {
            return error;
        }
        int reading = 0;
        for (int i = 0; i < readsInFrame; ++i) {
            if (!player.clock(&reading, &error)) {
                return error;
            }
        }
        return player.endFrame(&error) ? std::string("played") : error;
    };
    const std::string fewer =
        "frame 1 differs from the replay's: the program read the clock "
        "fewer times than the replay holds (a replay of another version of "
        "the program?)";
    // With no reading at set-up, both readings are left for the frame: two reads use them up, and
    // one leaves the 4 unread.
    EXPECT_EQ(played("3 4\n", 2, 0), "played");
    EXPECT_EQ(played("3 4\n", 1, 0), fewer);
    EXPECT_EQ(played("3 t 4\n", 1, 1), fewer);  // a stray reading before an event
    EXPECT_NE(played("3\n", 2, 0).find("reads the clock where the replay holds no reading"),
              std::string::npos);
    // Timers are numbered from 0, as the plain t written for timer(0) above shows. One timer was
    // set, so t1 asks for a second that is not there.
    EXPECT_NE(played("t1 3\n", 1, 1).find("a timer runs that the program never set"),
              std::string::npos);
    EXPECT_NE(played("w 3\n", 1, 0).find("where the program never warped it"), std::string::npos);
    // The parser accepts this line; the position is refused when the replay is played.
    EXPECT_NE(played("m999999,0 m999999,0 3\n", 1, 0).find("out of range"), std::string::npos);
}

TEST(Replay, ADamagedOrTruncatedFileIsRefused) {
    const std::string path = (scratch() / "cut.replay").string();
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, "emberloom", &error)) << error;
    for (int i = 0; i < 2000; ++i) {
        // The readings change from frame to frame and fall back once they pass 999 (994 is
        // followed by 1), so the file also holds steps backwards and must still read back.
        writer.clock(i * 7 % 1000);
        writer.endFrame();
    }
    ASSERT_EQ(writer.finish(), nullptr);
    Replay replay;
    ASSERT_TRUE(readReplayFile(path, "emberloom", &replay, &error)) << error;
    // The file is whole, but it names another program in its first line.
    EXPECT_FALSE(readReplayFile(path, "emberfield", &replay, &error));

    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    EXPECT_FALSE(readReplayFile(path, "emberloom", &replay, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    EXPECT_FALSE(readReplayFile(path + ".missing", "emberloom", &replay, &error));
    EXPECT_NE(error.find("cannot read the replay"), std::string::npos) << error;
    std::filesystem::remove_all(scratch());
}

TEST(Replay, NothingIsWrittenWithoutAFrameOrWhereNoFileCanBeMade) {
    const std::filesystem::path folder = scratch();
    ReplayWriter empty;
    std::string error;
    ASSERT_TRUE(empty.open((folder / "none.replay").string(), "emberloom", &error)) << error;
    // A reading alone is no frame. finish() then reports that nothing was written, and the folder
    // is left with no file in it, not even an unfinished one.
    empty.clock(3);
    EXPECT_STREQ(empty.finish(), "no frame was drawn, so no replay was written");
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    ReplayWriter nowhere;
    // The folder "no" was never made, and open() fails rather than making it.
    EXPECT_FALSE(nowhere.open((folder / "no" / "such.replay").string(), "emberloom", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(Replay, RecordShPlaysAllOfAReplaysFramesUnlessChosenAndNoMore) {
    const std::string path = (scratch() / "plan.replay").string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    // Written as plain text, not compressed: the plan reads such a file as well. It holds three
    // frames with one clock reading each.
    std::fputs("emberreplay 1 plainloom\n3\n4\n5\nend 3\n", f);
    std::fclose(f);
    RecordingPlan plan;
    std::string error;
    ASSERT_TRUE(planRecording({"plainloom", "--format", "mp4", "--replay", path}, &plan, &error))
        << error;
    EXPECT_EQ(plan.frames.first, 1);
    EXPECT_EQ(plan.frames.last, 3);
    EXPECT_EQ(plan.frames.count, 3);
    ASSERT_TRUE(planRecording({"plainloom", "--format", "png", "--replay", path}, &plan, &error));
    // An image holds one frame, and without --frame that is the replay's last.
    EXPECT_EQ(plan.frames.first, 3);
    // Frame 4 is past the end of the replay. The request is refused, not cut down to 3.
    EXPECT_FALSE(planRecording({"plainloom", "--replay", path, "--last", "4"}, &plan, &error));
    EXPECT_EQ(error, "the replay holds 3 frames, not 4");
    EXPECT_FALSE(planRecording({"plainloom", "--replay", path, "--keys", "1:s"}, &plan, &error));
    EXPECT_EQ(error, "--keys and --replay cannot be given together");
    EXPECT_FALSE(planRecording({"emberloom", "--replay", path}, &plan, &error));
    EXPECT_EQ(error, "a replay of 'plainloom', not of emberloom");
    std::filesystem::remove_all(scratch());
}

}  // namespace
