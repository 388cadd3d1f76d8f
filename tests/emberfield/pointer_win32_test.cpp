// The Windows pointer layer against a fake cursor: the test takes the place of user32's
// GetCursorPos and SetCursorPos (through the import pointers that calls to them go through) and
// of the GL context's device context, so no window is found and the park point asked for is taken
// as screen pixels.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "pointer.h"
#include "pointer_testing.h"
#include "pointer_read_check.h"

namespace {

// The cursor as Windows keeps it: SetCursorPos moves it at once, held inside the screen.
struct FakeCursor {
    POINT at{100, 100};
    RECT screen{0, 0, 1280, 1024};  // right and bottom exclusive
    int sets = 0;                   // SetCursorPos calls

    void move(int dx, int dy) {
        at.x += dx;
        at.y += dy;
    }
};

FakeCursor cursor;

BOOL WINAPI fakeGetCursorPos(LPPOINT p) {
    *p = cursor.at;
    return TRUE;
}

BOOL WINAPI fakeSetCursorPos(int x, int y) {
    ++cursor.sets;
    cursor.at.x = std::clamp<LONG>(x, cursor.screen.left, cursor.screen.right - 1);
    cursor.at.y = std::clamp<LONG>(y, cursor.screen.top, cursor.screen.bottom - 1);
    return TRUE;
}

}  // namespace

extern "C" {
// user32's functions are called through these pointers; defining them here wins over the import
// library.
BOOL(WINAPI* __imp_GetCursorPos)(LPPOINT) = fakeGetCursorPos;
BOOL(WINAPI* __imp_SetCursorPos)(int, int) = fakeSetCursorPos;

// No GL context, so no window.
HDC WINAPI wglGetCurrentDC() {
    return nullptr;
}
}

namespace {

class PointerWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        cursor = FakeCursor{};
        pointerReset();
        pointerAttach();
    }
};

TEST_F(PointerWin32Test, TheFirstParkMovesTheCursorThere) {
    pointerMove(512, 512);
    EXPECT_EQ(cursor.sets, 1);
    EXPECT_EQ(cursor.at.x, 512);
    EXPECT_EQ(cursor.at.y, 512);
    expectRead(512, 512);
}

TEST_F(PointerWin32Test, ReadAddsTheMovementSinceTheParkOnce) {
    pointerMove(512, 512);
    cursor.move(30, -20);
    expectRead(542, 492);
    // A second read without a park sees the same movement, not twice as much.
    expectRead(542, 492);
    pointerMove(512, 512);
    expectRead(512, 512);
    EXPECT_EQ(cursor.at.x, 512);
    EXPECT_EQ(cursor.at.y, 512);
}

TEST_F(PointerWin32Test, MovesTheCursorOnlyWhenItIsAwayFromThePark) {
    pointerMove(512, 512);
    for (int tick = 0; tick < 5; ++tick) {
        expectRead(512, 512);
        pointerMove(512, 512);
    }
    EXPECT_EQ(cursor.sets, 1) << "the cursor rested at the park";
    cursor.move(1, 0);
    pointerMove(512, 512);
    EXPECT_EQ(cursor.sets, 2);
}

TEST_F(PointerWin32Test, MovementBetweenTheReadAndTheParkIsKeptForTheNextRead) {
    pointerMove(512, 512);
    cursor.move(10, 0);
    expectRead(522, 512);
    // The mouse goes on moving after the camera has read it, before it parks.
    cursor.move(5, 3);
    pointerMove(512, 512);
    expectRead(517, 515);
    cursor.move(-2, 0);
    expectRead(515, 515);
}

// A park point off the screen: the cursor stops at the edge, and that jump is no movement.
TEST_F(PointerWin32Test, ACursorStoppedShortOfTheParkReadsFromWhereItStopped) {
    cursor.screen = RECT{0, 0, 1024, 600};
    pointerMove(512, 700);
    EXPECT_EQ(cursor.at.y, 599);
    expectRead(512, 700);
    cursor.move(0, -40);
    expectRead(512, 660);
}

}  // namespace
