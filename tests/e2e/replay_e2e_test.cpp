// Replays proven exact: a program run live on a real X server, driven through XTest with a
// seeded random stream of held and tapped keys and pointer moves, is captured (the capture
// library preloaded, as scripts/capture.sh runs it); scripts/record.sh --replay then renders the
// replay on a server of its own, and its last frame must be the live run's last frame, pixel for
// pixel (the SHA-256 of the raw pixels, as the capture library and record.sh --digests read them
// back).

#include "child_process.h"
#include "e2e_test.h"
#include "file_text.h"
#include "replay_format.h"

#include <chrono>
#include <csignal>
#include <iterator>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace e2e {
namespace {

// The live run's length is the point of the check: a long, busy run, all of whose frames the
// replay must give back. Time is its measure here, not a wait's.
constexpr std::chrono::seconds kLiveRun{30};
// record.sh plays the replay at the speed the machine draws; generous for a loaded machine.
constexpr std::chrono::minutes kPlaybackLimit{6};

using Step = std::function<void(AppSession&, std::mt19937&)>;

class ReplayTest : public E2eTest {
protected:
    // Captures program live for kLiveRun, one random step after another, each followed by one
    // to three drawn frames; Esc ends it. Returns the replay's path and the SHA-256 of the last
    // whole frame's pixels.
    void captureLive(const std::string& path, const std::string& program, const Step& step,
                     std::string* replay, std::string* digest) {
        const std::filesystem::path folder =
            std::filesystem::path(outputDir()) / "replays" / program;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        *replay = (folder / "live.replay").string();
        const std::string lastFrame = (folder / "live-last-frame.rgb").string();
        AppSession session(path, program, "replay-" + program, StdoutTo::File,
                           {"LD_PRELOAD=" E2E_CAPTURE_LIBRARY, "CAPTURE_REPLAY=" + *replay,
                            "CAPTURE_PROGRAM=" + program, "CAPTURE_LAST_FRAME=" + lastFrame});
        ASSERT_TRUE(session.waitFrames(1)) << session.report("start");
        const unsigned seed = std::random_device{}();
        SCOPED_TRACE("random seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kLiveRun) {
            step(session, random);
            ASSERT_TRUE(session.waitFrames(1 + static_cast<long>(random() % 3)))
                << session.report("live");
        }
        expectEscapeEndsWithStatusZero(session);
        ASSERT_TRUE(std::filesystem::exists(*replay)) << session.app().errors();
        *digest = sha256(lastFrame, folder / "live.sha256");
    }

    // Renders the replay's last frame with record.sh; its "FRAME SHA256" line of --digests.
    std::string playedLastFrame(const std::string& program, const std::string& replay) {
        const std::filesystem::path folder = std::filesystem::path(replay).parent_path();
        const std::string digests = (folder / "played.digests").string();
        ChildOptions options;
        options.argv = {E2E_SOURCE_DIR "/scripts/record.sh",
                        program,
                        (folder / "played-last-frame.png").string(),
                        "--replay",
                        replay,
                        "--digests",
                        digests,
                        "--build-dir",
                        E2E_BUILD_DIR};
        options.stdoutPath = (folder / "record.log").string();
        int status = 0;
        const pid_t pid = spawnChild(options);
        if (!waitForChild(pid, kPlaybackLimit, &status)) {
            endChild(pid);
            ADD_FAILURE() << "record.sh took longer than the limit";
            return "";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "record.sh: " << readFile(options.stdoutPath);
        std::string text = readFile(digests);
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    static std::string sha256(const std::string& file, const std::filesystem::path& out) {
        ChildOptions options;
        options.argv = {findProgram("sha256sum"), file};
        options.stdoutPath = out.string();
        int status = 0;
        if (!waitForChild(spawnChild(options), std::chrono::seconds(60), &status) || status != 0) {
            return "no digest of " + file;
        }
        std::istringstream line(readFile(out.string()));
        std::string digest;
        line >> digest;
        return digest;
    }

    void expectReplayEndsOnTheLiveFrame(const std::string& path, const std::string& program,
                                        const Step& step) {
        std::string replayPath;
        std::string liveDigest;
        ASSERT_NO_FATAL_FAILURE(captureLive(path, program, step, &replayPath, &liveDigest));
        Replay replay;
        std::string error;
        ASSERT_TRUE(readReplayFile(replayPath, program, &replay, &error)) << error;
        EXPECT_EQ(playedLastFrame(program, replayPath),
                  std::to_string(replay.frames()) + " " + liveDigest)
            << "the replay's last frame differs from the live run's; the replay is " << replayPath;
    }
};

TEST_F(ReplayTest, EmberfieldFlownWithRandomKeysAndPointerPlaysBackToItsLastFrame) {
    std::string held;
    expectReplayEndsOnTheLiveFrame(
        E2E_EMBERFIELD_PATH, "emberfield", [&held](AppSession& s, std::mt19937& random) {
            const unsigned pick = random() % 10;
            if (pick < 4) {
                const auto jitter = [&random] { return static_cast<int>(random() % 51) - 25; };
                s.x().movePointerBy(jitter(), jitter());
            } else if (pick < 7) {
                const char key = "wasd"[random() % 4];
                if (held.find(key) == std::string::npos) {
                    s.press(key);
                    held += key;
                } else {
                    s.release(key);
                    held.erase(held.find(key), 1);
                }
            } else if (pick < 9) {
                s.tap(std::string(1, "0123456wasd"[random() % 11]));
            }
        });
}

TEST_F(ReplayTest, EmberloomWithRandomLayoutFireWindAndSpringsKeysPlaysBackToItsLastFrame) {
    expectReplayEndsOnTheLiveFrame(E2E_EMBERLOOM_PATH, "emberloom",
                                   [](AppSession& s, std::mt19937& random) {
                                       if (random() % 4 == 0) {
                                           s.tap(std::string(1, "12345678fgWwSsRr"[random() % 16]));
                                       }
                                   });
}

// kill (SIGTERM) ends a captured program as it ends one that is not, and the replay up to the
// last whole frame is in place, with no partial file beside it.
TEST_F(ReplayTest, AKilledProgramLeavesItsReplayInPlace) {
    const std::filesystem::path folder = std::filesystem::path(outputDir()) / "replays" / "killed";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string replayPath = (folder / "killed.replay").string();
    AppSession session(E2E_EMBERLOOM_PATH, "emberloom", "replay-killed", StdoutTo::File,
                       {"LD_PRELOAD=" E2E_CAPTURE_LIBRARY, "CAPTURE_REPLAY=" + replayPath,
                        "CAPTURE_PROGRAM=emberloom"});
    ASSERT_TRUE(session.waitFrames(20)) << session.report("start");
    session.tap("5");
    ASSERT_TRUE(session.waitFrames(20)) << session.report("key");
    kill(session.app().pid(), SIGTERM);
    int status = 0;
    ASSERT_TRUE(session.app().waitForExit(kWaitTimeout, &status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << session.app().exitDescription();
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(replayPath, "emberloom", &replay, &error)) << error;
    EXPECT_GE(replay.frames(), 40);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace e2e
