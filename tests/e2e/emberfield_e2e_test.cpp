// emberfield on a real X server: the fires, the free-fly camera with keys and mouse, the number
// keys and the frame-rate text.
//
// At start the eye is at (0, 2, 10) looking along -z: the big fire at the origin stands at about
// x 512 of the 1024 x 768 window with its base near y 510, the small one at (1, 0, 0) near x 572,
// and a fire at (2, 0, 0) would stand near x 632. One unit across at that distance is ~60 pixels.

#include "e2e_test.h"
#include "program_windows.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace e2e {
namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberfield;

// How many drawn frames a state must last to count as settled rather than passed through. A read
// counts at most one frame and reads are 20 ms apart, so this is at least 0.3 s of drawing.
constexpr long kSettled = 15;
// How many drawn frames the view must stand still to show that the eye stopped.
constexpr long kStillFrames = 25;
// Frames read to find where the fires stand.
constexpr int kCentreFrames = 8;

// Where the pointer is parked, in window coordinates: half the width, on both axes.
constexpr int kParkX = kWindow.width / 2;
constexpr int kParkY = kWindow.width / 2;

// Least fire pixels that count as a fire: one emitter's flames cover a few hundred.
constexpr int kSomeFire = 100;

constexpr Region kBigFire{490, 380, 535, 520};
constexpr Region kBetweenFires{540, 380, 552, 520};
constexpr Region kSmallFire{555, 380, 595, 520};
constexpr Region kKeyThreeFire{605, 380, 665, 520};
constexpr Region kLeftOfBigFire{425, 380, 480, 520};
// Everything below the frame-rate text.
constexpr Region kBelowText{0, 40, kWindow.width, kWindow.height};
// The frame-rate text, "FPS:" and a figure, 20 pixels in from the top-left corner.
constexpr Region kFrameRateText{15, 5, 110, 28};

int fireIn(const Image& frame, Region region) {
    return measure(frame, isFire, region).count;
}

// A frame with a fire burning in `burning` and none left in `gone`: a fire seen moved or put out.
std::function<bool(const Image&)> fireInButNotIn(Region burning, Region gone) {
    return [=](const Image& frame) {
        return fireIn(frame, gone) == 0 && fireIn(frame, burning) >= kSomeFire;
    };
}

class EmberfieldTest : public E2eTest {
protected:
    AppSession& startEmberfield() {
        AppSession& s = start(E2E_EMBERFIELD_PATH, "emberfield");
        // Both start-up fires burn before anything is measured.
        EXPECT_TRUE(s.waitFor([](const Image& frame) {
            return fireIn(frame, kBigFire) >= kSomeFire &&
                   fireIn(frame, kSmallFire) >= kSomeFire / 4;
        })) << s.report("start-fires");
        return s;
    }

    // Moves the pointer as a mouse does and waits until the program has put it back on the park
    // point, so the movement has been read.
    void moveMouse(AppSession& s, int dx, int dy, int parkX = kParkX, int parkY = kParkY) {
        s.x().movePointerBy(dx, dy);
        expectPointerAt(
            s, parkX, parkY,
            "after moving it by (" + std::to_string(dx) + ", " + std::to_string(dy) + ")");
    }

    // Waits until the pointer rests at (x, y) in the window.
    void expectPointerAt(AppSession& s, int x, int y, const std::string& when) {
        bool there = false;
        s.waitFor([&](const Image&) {
            int px = 0;
            int py = 0;
            s.x().pointerIn(s.window(), &px, &py);
            there = px == x && py == y;
            return there;
        });
        int px = 0;
        int py = 0;
        s.x().pointerIn(s.window(), &px, &py);
        EXPECT_TRUE(there) << "pointer at (" << px << ", " << py << ") instead of (" << x << ", "
                           << y << ") " << when << "; " << s.report("pointer-park");
    }

    // Waits until the view has stood still over `hold` drawn frames: the fires' base, which any
    // movement of the eye shifts, stays within a few pixels while they burn in view.
    static bool waitForStill(AppSession& s, long hold) {
        int base = -1;
        return s.waitForSteady(
            [&](const Image& frame) {
                PixelStats fire = measure(frame, isFire);
                if (fire.count < kSomeFire || base < 0 || std::abs(fire.maxY - base) > 6) {
                    base = fire.count < kSomeFire ? -1 : fire.maxY;
                    return false;
                }
                return true;
            },
            hold);
    }

    // Waits until the fires' centre has stood still for a while, over kCentreFrames frames read at
    // least, and returns its mean over them: one frame's centre flickers with the flames by up to
    // five pixels, and a turn measured from two single frames was off by eight.
    static double steadyCentre(AppSession& s) {
        double first = -100;
        double sum = 0;
        int frames = 0;
        bool steady = s.waitForSteady(
            [&](const Image& frame) {
                PixelStats fire = measure(frame, isFire);
                if (fire.count < kSomeFire || std::abs(fire.meanX - first) > 5) {
                    first = fire.count < kSomeFire ? -100 : fire.meanX;
                    sum = 0;
                    frames = 0;
                }
                sum += fire.meanX;
                ++frames;
                return frames >= kCentreFrames;
            },
            kSettled);
        EXPECT_TRUE(steady) << "the fires did not come to rest; " << s.report("steady-centre");
        return frames > 0 ? sum / frames : first;
    }

    // Moves the mouse dx pixels right and returns how far the fires moved left on screen; then
    // checks that the program parked the pointer at (parkX, parkY) and turns the view back. The
    // fires' own centre drifts by a few pixels while their flames build up: measured before the
    // turn and after the turn back, its mean takes a steady drift out of the shift.
    double turnFor(AppSession& s, int dx, int parkX, int parkY) {
        const double before = steadyCentre(s);
        s.x().movePointerBy(dx, 0);
        const double turned = steadyCentre(s);
        expectPointerAt(s, parkX, parkY, "after the turn");
        moveMouse(s, -dx, 0, parkX, parkY);
        const double back = steadyCentre(s);
        return (before + back) / 2 - turned;
    }

    // Holds key until condition holds for a frame, then lets it go.
    bool holdKeyUntil(AppSession& s, char key, const std::function<bool(const Image&)>& condition) {
        s.press(key);
        bool reached = s.waitFor(condition);
        s.release(key);
        return reached;
    }
};

TEST_F(EmberfieldTest, ShowsTwoFiresAndTheFrameRateText) {
    if (drivesProgramsUnderWine()) {
        GTEST_SKIP() << "under wine the drawing area is 753 pixels tall, not 768, and the "
                        "frame-rate text, placed for 768, falls outside the region looked at";
    }
    AppSession& s = startEmberfield();
    WindowGeometry where = s.x().geometry(s.window());
    EXPECT_EQ(where.width, kWindow.width);
    EXPECT_EQ(where.height, kWindow.height);

    // Two fires, apart: fewer flames between them than in the small one.
    EXPECT_TRUE(s.waitFor([](const Image& frame) {
        int small = fireIn(frame, kSmallFire);
        return fireIn(frame, kBigFire) > small && small >= kSomeFire / 4 &&
               fireIn(frame, kBetweenFires) < small / 2;
    })) << s.report("two-fires");

    // The text appears once the first figure is made, after a second.
    EXPECT_TRUE(s.waitFor([](const Image& frame) {
        return measure(frame, isGrey, kFrameRateText).count >= 50;
    })) << s.report("frame-rate-text");
    PixelStats text = measure(s.frame(), isGrey, kFrameRateText);
    EXPECT_LE(text.minX, 30) << s.report("frame-rate-text-place");
    EXPECT_GE(text.spanX(), 40) << s.report("frame-rate-text-place");
}

TEST_F(EmberfieldTest, WHeldMovesTheEyeCloserAndSHeldMovesItBack) {
    AppSession& s = startEmberfield();
    // The fires' base lies below the horizon; it drops further as the eye comes closer and the
    // scene grows on screen, and rises towards the horizon as the eye backs off.
    int base = measure(s.frame(), isFire).maxY;

    PixelStats near;
    ASSERT_TRUE(holdKeyUntil(s, 'w', [&](const Image& frame) {
        near = measure(frame, isFire);
        return near.maxY >= base + 25;
    })) << s.report("closer");
    EXPECT_TRUE(s.waitForSteady(
        [&](const Image& frame) { return measure(frame, isFire).maxY >= base + 20; }, kSettled))
        << "the eye went on after W was let go; " << s.report("closer-stays");

    ASSERT_TRUE(holdKeyUntil(s, 'S', [&](const Image& frame) {
        PixelStats fire = measure(frame, isFire);
        return fire.count > 0 && fire.maxY <= base - 10;
    })) << s.report("back");
    EXPECT_TRUE(s.waitForSteady(
        [&](const Image& frame) {
            PixelStats fire = measure(frame, isFire);
            return fire.count > 0 && fire.maxY <= base - 5;
        },
        kSettled))
        << s.report("back-stays");
}

TEST_F(EmberfieldTest, AAndDMoveTheEyeSideways) {
    AppSession& s = startEmberfield();
    double centre = measure(s.frame(), isFire).meanX;
    // Moving left makes the fires move right on screen, and the other way round.
    EXPECT_TRUE(holdKeyUntil(s, 'A', [&](const Image& frame) {
        return measure(frame, isFire).meanX >= centre + 40;
    })) << s.report("left");
    EXPECT_TRUE(holdKeyUntil(s, 'd', [&](const Image& frame) {
        return measure(frame, isFire).meanX <= centre - 40;
    })) << s.report("right");
}

// Under wine, XTest's pointer motion is applied once more after the program has parked the
// cursor, so one movement turns the view twice.
constexpr const char* kWineMovesThePointerTwice =
    "under wine a movement turns the view twice: wine applies XTest's pointer motion once more "
    "after the program has parked the cursor";

TEST_F(EmberfieldTest, MouseMotionTurnsTheViewOnceAndTheProgramParksThePointer) {
    if (drivesProgramsUnderWine()) {
        GTEST_SKIP() << kWineMovesThePointerTwice;
    }
    AppSession& s = startEmberfield();
    int x = 0;
    int y = 0;
    s.x().pointerIn(s.window(), &x, &y);
    EXPECT_EQ(x, kParkX);
    EXPECT_EQ(y, kParkY);
    PixelStats before = measure(s.frame(), isFire);

    // 100 pixels right turn the view about 4.5 degrees right: the fires move ~47 pixels left.
    // They must stay there: the movement is counted once, however the warp back interleaves.
    moveMouse(s, 100, 0);
    auto turnedRight = [&](const Image& frame) {
        double shift = before.meanX - measure(frame, isFire).meanX;
        return shift >= 30 && shift <= 65;
    };
    EXPECT_TRUE(s.waitForSteady(turnedRight, kSettled)) << s.report("turn-right");

    // 100 pixels down tilt the view down about 6 degrees: the fires rise ~60 pixels.
    moveMouse(s, 0, 100);
    auto tiltedDown = [&](const Image& frame) {
        int rise = before.maxY - measure(frame, isFire).maxY;
        return turnedRight(frame) && rise >= 40 && rise <= 85;
    };
    EXPECT_TRUE(s.waitForSteady(tiltedDown, kSettled)) << s.report("tilt-down");

    // And back.
    moveMouse(s, -100, -100);
    EXPECT_TRUE(s.waitForSteady(
        [&](const Image& frame) {
            PixelStats fire = measure(frame, isFire);
            return std::abs(fire.meanX - before.meanX) <= 10 &&
                   std::abs(fire.maxY - before.maxY) <= 10;
        },
        kSettled))
        << s.report("turn-back");
}

// A key released while the window has not the keyboard never reaches it: the program must let go
// of the movement keys itself when the keyboard goes elsewhere (to another window, or to another
// program's grab) or the window is hidden, or the eye flies on after W came up.
enum class Away { OtherWindow, Grab, Unmapped };

struct AwayCase {
    const char* name;
    Away away;
};

void PrintTo(const AwayCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyReleasedElsewhereTest : public EmberfieldTest,
                                 public ::testing::WithParamInterface<AwayCase> {};

TEST_P(KeyReleasedElsewhereTest, StopsTheEye) {
    const Away away = GetParam().away;
    if (drivesProgramsUnderWine() && away != Away::OtherWindow) {
        GTEST_SKIP() << "wine keeps its own foreground window: another program's keyboard grab "
                        "or an unmap by another program does not take it from the program, so "
                        "the release it never hears leaves W held";
    }
    AppSession& s = startEmberfield();
    s.press('w');
    switch (away) {
        case Away::Unmapped:
            s.x().unmap(s.window());
            s.x().releaseChar('w');
            s.x().map(s.window());
            break;
        case Away::OtherWindow: {
            WindowId other = s.x().createWindow(1100, 900, 40, 40);
            s.x().focus(other);
            EXPECT_TRUE(waitForStill(s, kStillFrames))
                << "the eye flew on while another window had the keyboard; "
                << s.report("keyboard-elsewhere");
            s.x().releaseChar('w');
            break;
        }
        case Away::Grab:
            // The release goes to the grabbing program, as all keys do during its grab.
            ASSERT_TRUE(s.x().grabKeyboard());
            EXPECT_TRUE(waitForStill(s, kStillFrames))
                << "the eye flew on while another program held the keyboard; "
                << s.report("keyboard-grabbed");
            s.x().releaseChar('w');
            s.x().ungrabKeyboard();
            break;
    }
    s.x().focus(s.window());
    EXPECT_TRUE(waitForStill(s, 2 * kStillFrames))
        << "the eye flew on after W was released elsewhere; " << s.report("after-return");
}

const AwayCase kAwayCases[] = {{"AnotherWindowTakesTheKeyboard", Away::OtherWindow},
                               {"AnotherProgramGrabsTheKeyboard", Away::Grab},
                               {"TheWindowIsUnmapped", Away::Unmapped}};

INSTANTIATE_TEST_SUITE_P(Ways, KeyReleasedElsewhereTest, ::testing::ValuesIn(kAwayCases),
                         [](const ::testing::TestParamInfo<AwayCase>& info) {
                             return std::string(info.param.name);
                         });

// The park point lies below a window shorter than 513 pixels and off the screen when the window's
// lower part is: the pointer is then held where the window shows, and the same movement turns
// the view as far as in the untouched window.
TEST_F(EmberfieldTest, TheSameMovementTurnsAsFarWhereTheParkPointIsNotShown) {
    struct Case {
        const char* what;
        int height;  // a new height, or 0 to keep it
        int y;       // a new top edge on the screen, or 0 to keep it
        int parkY;   // window pixels: the middle of what the screen shows of the window
    };
    // The window stands at x -1 with no window manager to place it: the middle of its 1023 shown
    // columns is x 512. The screen is 1024 rows high.
    const Case cases[] = {{"a window 400 tall", 400, 0, 200},
                          {"the lower part off the screen", 0, 544, 240}};
    if (drivesProgramsUnderWine()) {
        GTEST_SKIP() << kWineMovesThePointerTwice;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSession& s = startEmberfield();
        // 100 pixels right turn the view about 4.5 degrees: the fires move ~47 pixels left.
        const double untouched = turnFor(s, 100, kParkX, kParkY);
        EXPECT_GE(untouched, 30.0);
        EXPECT_LE(untouched, 65.0);

        WindowGeometry where = s.x().geometry(s.window());
        if (c.height > 0) {
            s.x().resize(s.window(), where.width, c.height);
        }
        if (c.y > 0) {
            s.x().move(s.window(), where.x, c.y);
        }
        // The pointer is outside the window now; the program brings it back.
        expectPointerAt(s, kParkX, c.parkY, "after the window changed");
        const double turn = turnFor(s, 100, kParkX, c.parkY);
        EXPECT_NEAR(turn, untouched, 8.0) << s.report("turn-after-change");
    }
}

TEST_F(EmberfieldTest, KeyThreeLightsABigFireOnceAndKeyFourFadesIt) {
    AppSession& s = startEmberfield();
    // Before key 3 there is nothing for key 4 to fade.
    s.tap("4");
    s.tap("3");
    EXPECT_TRUE(s.waitFor([](const Image& frame) {
        return fireIn(frame, kKeyThreeFire) >= kSomeFire;
    })) << s.report("key-3");

    s.tap("4");
    EXPECT_TRUE(s.waitForSteady(fireInButNotIn(kBigFire, kKeyThreeFire), kSettled))
        << s.report("key-4");

    // Key 3 works once per run: its fires are not lit again.
    s.tap("3");
    EXPECT_TRUE(s.waitForSteady(
        [](const Image& frame) { return fireIn(frame, kKeyThreeFire) == 0; }, kStillFrames))
        << s.report("key-3-again");
}

TEST_F(EmberfieldTest, KeyZeroBlowsTheSmokeSidewaysUntilPressedAgain) {
    AppSession& s = startEmberfield();
    // Smoke rises straight above the fires until the wind blows it to the right (+x).
    PixelStats calm;
    ASSERT_TRUE(s.waitFor([&](const Image& frame) {
        calm = measure(frame, isSmoke, kBelowText);
        return calm.count >= 5000;
    })) << s.report("smoke");

    s.tap("0");
    EXPECT_TRUE(s.waitFor([&](const Image& frame) {
        return measure(frame, isSmoke, kBelowText).meanX >= calm.meanX + 60;
    })) << s.report("wind-on");

    // Smoke blown before the wind dropped drifts on until it rises out of view or dies: the
    // longest-lived flame of the big fire (rate 8000) lives 2 * ln(8000) * 100, under 1800 steps,
    // so the wait lasts that many frames before it gives up. It rarely takes more than 300.
    constexpr long kLongestFlameLife = 1800;
    s.tap("0");
    EXPECT_TRUE(s.waitFor(
        [&](const Image& frame) {
            return measure(frame, isSmoke, kBelowText).meanX <= calm.meanX + 15;
        },
        kWaitTimeout, kLongestFlameLife))
        << s.report("wind-off");
}

TEST_F(EmberfieldTest, KeysOneAndTwoMoveTheBigFire) {
    AppSession& s = startEmberfield();
    // Ten steps of 0.1 right put the big fire on the small one; new flames rise only there.
    s.tap("2222222222");
    EXPECT_TRUE(s.waitForSteady(fireInButNotIn(kSmallFire, kBigFire), kSettled))
        << s.report("key-2");

    // Twenty steps back left put it one unit left of the origin.
    s.tap("11111111111111111111");
    EXPECT_TRUE(s.waitForSteady(fireInButNotIn(kLeftOfBigFire, kBigFire), kSettled))
        << s.report("key-1");
}

TEST_F(EmberfieldTest, KeyFiveLightsNineFiresAboveAndKeySixMovesThem) {
    AppSession& s = startEmberfield();
    // The nine fires burn about ten units up, out of the start view: look up about 40 degrees,
    // in three steps that keep the pointer inside the window. The fires at the origin leave the
    // view.
    for (int step = 0; step < 3; ++step) {
        moveMouse(s, 0, -250);
    }
    ASSERT_TRUE(s.waitForSteady(
        [](const Image& frame) { return measure(frame, isFire).count == 0; }, kSettled))
        << s.report("looking-up");

    s.tap("35");
    PixelStats nine;
    ASSERT_TRUE(s.waitFor([&](const Image& frame) {
        nine = measure(frame, isFire);
        return nine.count >= 3 * kSomeFire;
    })) << s.report("key-5");

    // Each press moves them by (0.027, -0.07, 0): twenty presses, 1.4 units down.
    s.tap("66666666666666666666");
    EXPECT_TRUE(s.waitFor([&](const Image& frame) {
        PixelStats moved = measure(frame, isFire);
        return moved.count >= 3 * kSomeFire && moved.meanY >= nine.meanY + 30;
    })) << s.report("key-6");
}

TEST_F(EmberfieldTest, KeysWithoutACommandChangeNothing) {
    AppSession& s = startEmberfield();
    s.tap("789xzq");
    EXPECT_TRUE(s.waitForSteady(
        [](const Image& frame) {
            return fireIn(frame, kBigFire) >= kSomeFire &&
                   fireIn(frame, kSmallFire) >= kSomeFire / 4 && fireIn(frame, kKeyThreeFire) == 0;
        },
        kSettled))
        << s.report("no-command");
    EXPECT_TRUE(s.app().running());
}

TEST_F(EmberfieldTest, NumberKeysInAnyOrderKeepItRunning) {
    AppSession& s = startEmberfield();
    // Key 6 before there is anything in the slots it moves, key 4 before key 3, key 5 until the
    // collection is full and beyond, and the rest.
    s.tap("64555566663344001122");
    // The program handles its events in order: once it has parked the pointer again, it has
    // handled every key before.
    moveMouse(s, 50, 0);
    Image before = s.frame();
    EXPECT_TRUE(s.waitFor([&](const Image& frame) { return frame.rgb != before.rgb; }))
        << "the window stopped changing; " << s.report("drawing");
    EXPECT_TRUE(s.app().running()) << s.report("running");
}

TEST_F(EmberfieldTest, EscapeEndsTheProgramWithStatusZero) {
    expectEscapeEndsWithStatusZero(startEmberfield());
}

}  // namespace
}  // namespace e2e
