// emberloom on a real X server: the burning cloth, its keys and its frame-rate output.
//
// Pixel positions below are those of the 500 x 500 window with the fixed camera: the whole cloth,
// hanging from its top row, covers about x 135..362 and y 129..399, and the ground is near y 430.

#include "cloth.h"
#include "e2e_test.h"
#include "loom_scene.h"
#include "program_windows.h"

#include <regex>

namespace e2e {
namespace {

class EmberloomTest : public E2eTest {
protected:
    AppSession& startEmberloom() { return start(E2E_EMBERLOOM_PATH, "emberloom"); }
};

TEST_F(EmberloomTest, OpensItsWindowAndPrintsTheFrameRateAboutOnceASecond) {
    auto started = std::chrono::steady_clock::now();
    AppSession& s = startEmberloom();
    WindowGeometry where = s.x().geometry(s.window());
    EXPECT_EQ(where.width, program_windows::kEmberloom.width);
    EXPECT_EQ(where.height, program_windows::kEmberloom.height);
    // Windows puts the window's frame there, which its own title bar and borders surround the
    // drawing area with; X has no window manager here, so the drawing area is the window.
    if (!isWindowsProgram(E2E_EMBERLOOM_PATH)) {
        EXPECT_EQ(where.x, 100);
        EXPECT_EQ(where.y, 200);
    }

    // A line comes only after more than a second since the last one (or since start-up), so the
    // k-th line cannot be read before k seconds have passed; and lines keep coming. How soon
    // after each second a line comes is a frame's time, which a loaded machine stretches, so
    // only the earliest time is checked.
    std::vector<std::string> lines;
    std::vector<std::chrono::milliseconds> seenAt;
    ASSERT_TRUE(s.waitForOutput([&](const std::vector<std::string>& now) {
        while (seenAt.size() < now.size()) {
            seenAt.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started));
        }
        lines = now;
        return lines.size() >= 3;
    })) << "output so far:\n"
        << s.app().output() << s.report("frame-rate");

    const std::regex number("^[0-9]+(\\.[0-9]+)?(e[+-][0-9]+)?$");
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + lines[i] + "\"");
        ASSERT_TRUE(std::regex_match(lines[i], number));
        EXPECT_GT(std::stod(lines[i]), 0.0);
        EXPECT_GE(seenAt[i].count(), 1000 * static_cast<long>(i + 1));
    }
}

TEST_F(EmberloomTest, FireStartsAtTheTopRightCornerAndSpreads) {
    AppSession& s = startEmberloom();
    ASSERT_TRUE(s.waitFor(wholeClothHangs)) << s.report("blue-cloth");

    // The first point alight is the top right corner; its flames rise above it.
    ASSERT_TRUE(s.waitFor(fireAtCorner)) << s.report("first-fire");

    // Two flames of the first point cannot cover that many pixels: more points burn.
    ASSERT_TRUE(s.waitFor([](const Image& frame) {
        PixelStats fire = measure(frame, isFire);
        return fire.count >= 4000 && fire.minX < 300;
    })) << s.report("fire-spreads");
}

TEST_F(EmberloomTest, FireKeysChooseWhereTheNextLayoutLightsTheCloth) {
    AppSession& s = startEmberloom();
    // Each case ends with "s": once the springs view has switched, the keys before it have been
    // handled too, and the layout key has removed every flame of the old layout, so any fire seen
    // from then on is the new one.
    struct Case {
        const char* keys;
        const char* expect;
        bool middle;   // the new fire starts near the middle, else at the top right corner
        bool springs;  // the springs view is on afterwards
    };
    const Case cases[] = {
        {"f1s", "\"f\" then a layout key lights the middle", true, true},
        {"g2s", "\"g\" then a layout key lights the corner again", false, false},
        {"f3s", "the middle once more", true, true},
        {"fRs", "the rebuild key forgets the fire position (and the springs view)", false, true},
        {"F1s", "\"F\" is no command: the corner still", false, false},
        {"f2s", "the middle", true, true},
        {"G3s", "\"G\" is no command: the middle still", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\": " + c.expect);
        s.tap(c.keys);
        bool found = s.waitFor([&](const Image& frame) {
            bool view = c.springs ? showsSpringLines(frame) : showsSurface(frame);
            return view && (c.middle ? fireNearMiddle(frame) : fireAtCorner(frame));
        });
        // Later cases start from this one's state.
        ASSERT_TRUE(found) << s.report(std::string("fire-after-") + c.keys);
    }
}

TEST_F(EmberloomTest, SpringsViewShowsRedLinesInsteadOfTheSurface) {
    AppSession& s = startEmberloom();
    ASSERT_TRUE(s.waitFor(wholeClothHangs)) << s.report("blue-cloth");

    s.tap("s");
    EXPECT_TRUE(s.waitFor(showsSpringLines)) << s.report("springs-on");
    // Keys without a command change nothing; a layout key keeps the springs view. Layout 2 shows
    // in the lines too: no line where its top edge sags.
    const char pastTheLayouts = static_cast<char>('1' + Cloth::kLayouts);
    s.tap(std::string("0") + pastTheLayouts + "FGx2");
    EXPECT_TRUE(s.waitFor([](const Image& frame) {
        return showsSpringLines(frame) && coverage(frame, isSpringRed, {165, 132, 225, 150}) < 0.05;
    })) << s.report("springs-kept");
    s.tap("S");
    EXPECT_TRUE(s.waitFor(showsSurface)) << s.report("springs-off");

    // The rebuild key starts a new cloth, springs view off.
    s.tap("s");
    ASSERT_TRUE(s.waitFor(showsSpringLines)) << s.report("springs-on-again");
    s.tap("r");
    EXPECT_TRUE(s.waitFor(showsSurface)) << s.report("springs-off-after-rebuild");
}

TEST_F(EmberloomTest, LayoutKeysRelayTheCloth) {
    AppSession& s = startEmberloom();
    ASSERT_TRUE(s.waitFor(wholeClothHangs)) << s.report("blue-cloth");
    // Each layout's shape fails the check of the layout before it, so each key is seen to act.
    struct Case {
        char key;
        const char* shape;
        bool (*check)(const Image&);
    };
    const Case cases[] = {
        {'2', "hangs from three points, sagging between them", sagsBetweenThreePins},
        {'3', "hangs from its two top corners, sagging deeply", sagsBetweenTopCorners},
        {'4', "hangs from the top right corner", hangsFromOneCorner},
        {'5', "has a hole on the left", hasLeftHole},
        {'6', "has a hole on each side", hasTwoHoles},
        {'7', "is cut in two and its lower half lies on the ground", isCutInTwo},
        {'8', "hangs from its right edge", hangsFromRightEdge},
        {'1', "hangs whole from its top row", wholeClothHangs},
        {'7', "is cut in two again", isCutInTwo},
        {'R', "is rebuilt whole", wholeClothHangs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "': the cloth " + c.shape);
        s.tap(std::string(1, c.key));
        ASSERT_TRUE(s.waitFor(c.check)) << s.report(std::string("layout-") + c.key);
    }
}

TEST_F(EmberloomTest, WindBlowsTheClothAwayUntilSwitchedOff) {
    AppSession& s = startEmberloom();
    ASSERT_TRUE(s.waitFor(wholeClothHangs)) << s.report("blue-cloth");
    // The wind pushes the cloth away from the eye, so it looks shorter.
    s.tap("w");
    EXPECT_TRUE(s.waitFor(isBlownAway)) << s.report("wind-on");
    s.tap("W");
    // Hanging again, and staying so while the window shows a few frames more.
    constexpr long kHangingFrames = 15;
    EXPECT_TRUE(s.waitForSteady(wholeClothHangs, kHangingFrames)) << s.report("wind-off");
    EXPECT_TRUE(s.app().running()) << s.report("still-running");
}

TEST_F(EmberloomTest, KeysInQuickSuccessionKeepItRunning) {
    AppSession& s = startEmberloom();
    // Every command, again and again, while flames of each layout are still alive.
    for (int round = 0; round < 5; ++round) {
        s.tap("R1f2g3s4S5w6W7r8sswW1");
    }
    // The springs view, switched on last, shows that every key before it has been handled.
    s.tap("s");
    ASSERT_TRUE(s.waitFor(showsSpringLines)) << s.report("after-keys");
    size_t lines = s.app().outputLines().size();
    EXPECT_TRUE(s.waitForOutput([&](const std::vector<std::string>& now) {
        return now.size() > lines;
    })) << "no frame-rate line after the keys; "
        << s.report("frame-rate-after-keys");
    EXPECT_TRUE(s.app().running()) << s.report("running");
}

TEST_F(EmberloomTest, EscapeEndsTheProgramWithStatusZero) {
    expectEscapeEndsWithStatusZero(startEmberloom());
}

}  // namespace
}  // namespace e2e
