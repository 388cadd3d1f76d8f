// plainloom on a real X server: the same cloth as emberloom, never lit, drawn turned.

#include "e2e_test.h"
#include "loom_scene.h"
#include "program_windows.h"

#include <cmath>
#include <cstdlib>

namespace e2e {
namespace {

// Enough of the cloth to measure: the turned cloth covers about 25,000 pixels.
constexpr int kClothShown = 10000;

// How many drawn frames the cloth must keep its place to count as hanging still (a read counts
// at most one frame, and reads are 20 ms apart).
constexpr long kStill = 25;

bool clothShown(const Image& frame) {
    return measure(frame, isClothBlue).count >= kClothShown;
}

class PlainloomTest : public E2eTest {
protected:
    AppSession& startPlainloom() { return start(E2E_PLAINLOOM_PATH, "plainloom"); }

    // Waits until the cloth's centre has stayed within a pixel for a while, and gives its
    // measures then. Two equal frames in a row are not enough: a slow program shows the same
    // frame to two reads.
    bool waitUntilStill(AppSession& s, PixelStats* still) {
        PixelStats anchor;
        return s.waitForSteady(
            [&](const Image& frame) {
                PixelStats now = measure(frame, isClothBlue);
                bool near = now.count >= kClothShown && std::abs(now.meanX - anchor.meanX) < 1 &&
                            std::abs(now.meanY - anchor.meanY) < 1;
                if (!near) {
                    anchor = now;
                }
                *still = now;
                return near;
            },
            kStill);
    }

    // Reads every frame until the program has printed `lines` more frame-rate lines (a second or
    // more of frames each) and fails if any frame shows fire. In emberloom the first flame shows
    // within a few hundred frames of a layout key.
    void expectNoFireForLines(AppSession& s, size_t lines, const std::string& tag) {
        size_t target = s.app().outputLines().size() + lines;
        bool sawFire = false;
        bool done = s.waitFor([&](const Image& frame) {
            sawFire = measure(frame, isFire).count > 0;
            return sawFire || s.app().outputLines().size() >= target;
        });
        EXPECT_FALSE(sawFire) << "fire after " << tag << "; " << s.report("fire-after-" + tag);
        EXPECT_TRUE(done) << "no frame-rate line after " << tag << "; " << s.report(tag);
    }
};

TEST_F(PlainloomTest, NothingEverBurns) {
    AppSession& s = startPlainloom();
    WindowGeometry where = s.x().geometry(s.window());
    EXPECT_EQ(where.width, program_windows::kPlainloom.width);
    EXPECT_EQ(where.height, program_windows::kPlainloom.height);
    ASSERT_TRUE(s.waitFor(clothShown)) << s.report("cloth");

    expectNoFireForLines(s, 1, "start");
    s.tap("f1");
    expectNoFireForLines(s, 1, "f1");
    s.tap("g2345678");
    expectNoFireForLines(s, 1, "g2345678");
    s.tap("fR");
    expectNoFireForLines(s, 1, "fR");
}

TEST_F(PlainloomTest, SurfaceIsDrawnTurnedButSpringLinesAreNot) {
    AppSession& s = startPlainloom();
    ASSERT_TRUE(s.waitFor(clothShown)) << s.report("cloth");
    int surfaceWidth = measure(s.frame(), isClothBlue).spanX();

    // The cloth's step draws the lines before the scene is turned: they show the cloth face on.
    s.tap("s");
    PixelStats lines;
    ASSERT_TRUE(s.waitFor([&](const Image& frame) {
        lines = measure(frame, isSpringRed);
        return lines.count >= kClothShown / 4 && measure(frame, isClothBlue).count == 0;
    })) << s.report("springs");
    EXPECT_GT(lines.spanX(), surfaceWidth * 3 / 2) << s.report("springs-width");

    s.tap("S");
    EXPECT_TRUE(s.waitFor([](const Image& frame) {
        return clothShown(frame) && measure(frame, isSpringRed).count == 0;
    })) << s.report("surface");
}

TEST_F(PlainloomTest, ClothLooksNarrowerThanEmberloomsBecauseItIsTurned) {
    AppSession& plain = startPlainloom();
    ASSERT_TRUE(plain.waitFor(clothShown)) << plain.report("cloth");
    PixelStats turned = measure(plain.frame(), isClothBlue);

    AppSession& ember = start(E2E_EMBERLOOM_PATH, "emberloom");
    ASSERT_TRUE(ember.waitFor(wholeClothHangs)) << ember.report("cloth");
    PixelStats faceOn = measure(ember.frame(), isClothBlue);

    // Turned 60 degrees the cloth shows about half its width (cos 60), and as tall.
    EXPECT_LT(turned.spanX(), faceOn.spanX() * 7 / 10) << plain.report("turned");
    EXPECT_GT(turned.spanX(), faceOn.spanX() * 3 / 10) << plain.report("turned");
    EXPECT_NEAR(turned.spanY(), faceOn.spanY(), faceOn.spanY() / 5) << plain.report("turned");
}

TEST_F(PlainloomTest, WindMovesTheClothUntilALayoutKeyStopsIt) {
    AppSession& s = startPlainloom();
    PixelStats still;
    ASSERT_TRUE(waitUntilStill(s, &still)) << s.report("still");

    s.tap("W");
    EXPECT_TRUE(s.waitFor([&](const Image& frame) {
        PixelStats now = measure(frame, isClothBlue);
        return std::abs(now.meanX - still.meanX) > 25 || std::abs(now.meanY - still.meanY) > 25;
    })) << s.report("wind");

    // A layout key switches the wind off: the cloth comes to rest where it hung before.
    s.tap("1");
    PixelStats after;
    ASSERT_TRUE(waitUntilStill(s, &after)) << s.report("wind-off");
    EXPECT_NEAR(after.meanX, still.meanX, 3) << s.report("wind-off-place");
    EXPECT_NEAR(after.meanY, still.meanY, 3) << s.report("wind-off-place");
    EXPECT_NEAR(after.count, still.count, still.count / 20) << s.report("wind-off-place");
}

TEST_F(PlainloomTest, EscapeEndsTheProgramWithStatusZero) {
    expectEscapeEndsWithStatusZero(startPlainloom());
}

}  // namespace
}  // namespace e2e
