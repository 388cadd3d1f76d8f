#include <gtest/gtest.h>

#include <limits>

#include <GL/freeglut.h>

#include "fake_mouse.h"
#include "gl_recorder.h"
#include "pointer_glut_testing.h"
#include "pointer_read_check.h"

namespace {

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        glrec::reset();
        pointerReset();
    }

    // Parks at (512, 512) and lets the warp's event arrive, as at the camera's start.
    void parkAndSettle() {
        pointerMove(512, 512);
        mouse.deliver();
    }

    // At atMs: parked and settled, moved 50 pixels right, then parked again. That warp's event is
    // not delivered: it stays in flight until the test delivers it, if ever.
    void leaveAWarpInFlight(int atMs = 1000) {
        glrec::setElapsedTime(atMs);
        parkAndSettle();
        mouse.move(50, 0);
        mouse.deliver();
        pointerMove(512, 512);
    }

    FakeMouse mouse;
};

TEST_F(PointerTest, AttachRegistersMotionAndEntryCallbacks) {
    pointerAttach();
    EXPECT_EQ(glrec::callbacks().passiveMotion, &pointerMotion);
    EXPECT_EQ(glrec::callbacks().motion, &pointerMotion);
    EXPECT_EQ(glrec::callbacks().entry, &pointerEntry);
}

TEST_F(PointerTest, ReadsTheParkPointUntilTheMouseMoves) {
    pointerMove(512, 512);
    expectRead(512, 512);
    mouse.deliver();
    expectRead(512, 512);
}

TEST_F(PointerTest, ReadAddsTheMovementSinceTheLastPark) {
    parkAndSettle();
    mouse.move(30, -5);
    mouse.move(70, 10);
    mouse.deliver();
    expectRead(612, 517);
    // Out and back again nets nothing, even through the park point.
    mouse.move(-100, -5);
    mouse.move(40, 0);
    mouse.deliver();
    expectRead(552, 512);
}

TEST_F(PointerTest, WarpsOnlyWhenThePointerIsAwayAndNoWarpIsPending) {
    pointerMove(512, 512);
    EXPECT_EQ(mouse.warps(), 1u) << "the pointer's place is unknown at first";
    mouse.deliver();
    pointerMove(512, 512);
    EXPECT_EQ(mouse.warps(), 1u) << "a resting pointer is not warped";

    mouse.move(10, 0);
    mouse.deliver();
    pointerMove(512, 512);
    EXPECT_EQ(mouse.warps(), 2u);
    const glrec::Call warp = glrec::named("glutWarpPointer").back();
    EXPECT_EQ(warp[0], 512.0);
    EXPECT_EQ(warp[1], 512.0);

    // The warp's event has not arrived: no second warp, whatever happens meanwhile.
    mouse.move(3, 0);
    pointerMove(512, 512);
    EXPECT_EQ(mouse.warps(), 2u);
}

TEST_F(PointerTest, TheWarpsOwnEventIsNotMovement) {
    parkAndSettle();
    mouse.move(100, 0);
    mouse.deliver();
    pointerMove(512, 512);
    ASSERT_EQ(mouse.warps(), 2u);
    mouse.deliver();
    expectRead(512, 512);
}

TEST_F(PointerTest, MotionInFlightBeforeTheWarpIsCountedOnce) {
    parkAndSettle();
    mouse.move(100, 0);
    mouse.deliver();
    mouse.move(8, 3);  // still in flight when the program parks
    pointerMove(512, 512);
    ASSERT_EQ(mouse.warps(), 2u);
    mouse.move(-2, 1);  // after the warp
    mouse.deliver();
    expectRead(518, 516);
    pointerMove(512, 512);
    expectRead(512, 512);
}

// Also across the wrap of GLUT's clock, an int of milliseconds, from 2^31 - 1 to -2^31.
TEST_F(PointerTest, ALostWarpIsForgottenAfterAbout100Ms) {
    for (const int warpMs : {1000, std::numeric_limits<int>::max() - 50}) {
        SCOPED_TRACE(warpMs);
        glrec::reset();
        pointerReset();
        mouse = FakeMouse();
        auto later = [&](unsigned int ms) {
            glrec::setElapsedTime(static_cast<int>(static_cast<unsigned int>(warpMs) + ms));
        };
        leaveAWarpInFlight(warpMs);  // its event is never delivered
        ASSERT_EQ(mouse.warps(), 2u);
        pointerMotion(560, 512);  // the pointer is still seen away from the park point

        later(100);
        pointerMove(512, 512);
        EXPECT_EQ(mouse.warps(), 2u) << "100 ms is still within the wait";
        later(101);
        pointerMove(512, 512);
        EXPECT_EQ(mouse.warps(), 3u);
    }
}

TEST_F(PointerTest, LeavingTheWindowWarpsBackToThePark) {
    parkAndSettle();
    mouse.move(-300, 0);
    mouse.deliver();
    pointerEntry(GLUT_ENTERED);
    EXPECT_EQ(mouse.warps(), 1u);
    pointerEntry(GLUT_LEFT);
    ASSERT_EQ(mouse.warps(), 2u);
    mouse.deliver();
    // The movement up to the edge was seen; the jump back is not movement.
    expectRead(212, 512);
}

// Two warps in flight: each one's own event is recognised, so movement made between them is
// neither lost nor cancelled by the second jump back to the park point.
TEST_F(PointerTest, MovementBetweenTwoWarpsInFlightIsKept) {
    struct Case {
        const char* what;
        bool secondWarpByLeaving;  // else by a park after the first warp's event is overdue
    };
    const Case cases[] = {{"park, then the pointer leaves the window", true},
                          {"park, then a park after the wait for the first warp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glrec::reset();
        pointerReset();
        mouse = FakeMouse{};
        leaveAWarpInFlight();  // the first warp
        mouse.move(30, 0);     // the user moves on from the park point
        if (c.secondWarpByLeaving) {
            pointerEntry(GLUT_LEFT);
        } else {
            glrec::setElapsedTime(1101);
            pointerMove(512, 512);
        }
        ASSERT_EQ(mouse.warps(), 3u);
        mouse.deliver();
        expectRead(542, 512);
    }
}

// A warp whose event never comes is forgotten in time, so a later event at the park point is
// movement again.
TEST_F(PointerTest, ALostWarpStopsBeingWaitedFor) {
    leaveAWarpInFlight();  // its event is never delivered
    pointerMotion(562, 512);
    glrec::setElapsedTime(2001);
    pointerMove(520, 512);  // parks elsewhere; the lost warp is no longer counted
    pointerMotion(512, 512);
    expectRead(470, 512);
}

// Where the screen does not show the park point, the pointer is held at the centre of what it
// shows, and reads stay relative to the point asked for: the same movement reads the same.
TEST_F(PointerTest, ParksWhereTheWindowShowsAndReadsAsIfAtTheWantedPoint) {
    struct Case {
        const char* what;
        int windowX;  // screen pixels
        int windowY;
        int width;
        int height;
        int parkX;  // window pixels
        int parkY;
    };
    const Case cases[] = {
        {"the whole window on the screen", -1, -1, 1024, 768, 512, 512},
        {"a window 400 tall", 0, 0, 1024, 400, 512, 200},
        {"the lower part off the screen", 0, 544, 1024, 768, 512, 240},
        {"the right part off the screen", 900, 0, 1024, 768, 190, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glrec::reset();
        pointerReset();
        mouse = FakeMouse{};
        glrec::setScreenSize(1280, 1024);
        glrec::setWindowGeometry(c.windowX, c.windowY, c.width, c.height);

        parkAndSettle();
        ASSERT_EQ(mouse.warps(), 1u);
        EXPECT_EQ(mouse.x(), c.parkX);
        EXPECT_EQ(mouse.y(), c.parkY);
        expectRead(512, 512);

        mouse.move(100, -30);
        mouse.deliver();
        expectRead(612, 482);
        pointerMove(512, 512);
        EXPECT_EQ(mouse.warps(), 2u);
        mouse.deliver();
        expectRead(512, 512);
        EXPECT_EQ(mouse.x(), c.parkX);
        EXPECT_EQ(mouse.y(), c.parkY);
    }
}

// A window that shrinks under a resting pointer: the pointer is outside now, and leaving brings
// it back to where the smaller window shows, without a turn.
TEST_F(PointerTest, LeavingAShrunkWindowParksWhereItShows) {
    glrec::setScreenSize(1280, 1024);
    glrec::setWindowGeometry(0, 0, 1024, 768);
    parkAndSettle();
    glrec::setWindowGeometry(0, 0, 1024, 400);
    pointerEntry(GLUT_LEFT);
    ASSERT_EQ(mouse.warps(), 2u);
    EXPECT_EQ(mouse.x(), 512);
    EXPECT_EQ(mouse.y(), 200);
    mouse.deliver();
    expectRead(512, 512);
    pointerMove(512, 512);
    EXPECT_EQ(mouse.warps(), 2u) << "the pointer rests where it was parked";
    mouse.move(0, 40);
    mouse.deliver();
    expectRead(512, 552);
}

}  // namespace
