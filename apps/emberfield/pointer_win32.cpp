// The pointer layer on Windows: the cursor is read with GetCursorPos and parked with
// SetCursorPos, both in screen pixels; the window's client area is found through the GL
// context's window.
//
// Reads are relative: the park point asked for plus the cursor's offset from where it was
// parked, plus any movement made between the camera's last read and the park (which the park
// must not lose). Reading the cursor is synchronous, so there are no events in flight to sort
// out. The cursor is moved only when it is away from the park point: under wine every
// SetCursorPos is a round trip to the X server, and warping on every tick cost most of the frame
// rate.
//
// Not done: holding the cursor by ClipCursor; the camera parks it on every tick instead.

#include <windows.h>

#include "park_point.h"
#include "pointer.h"
#include "pointer_testing.h"

namespace {

struct PointerState {
    bool parked = false;  // the cursor has been parked once, so park and seen are real
    int wantX = 0;        // the park point asked for, window pixels; reads are relative to it
    int wantY = 0;
    POINT park{};    // where the cursor was parked, screen pixels
    POINT seen{};    // the cursor at the last read or park, screen pixels
    int carryX = 0;  // movement between the last read and the last park, pixels
    int carryY = 0;
};

PointerState state;

// The cursor, screen pixels; the last one seen when it cannot be read (a secure desktop).
POINT cursor() {
    POINT p{};
    if (!GetCursorPos(&p)) {
        p = state.seen;
    }
    return p;
}

// The wanted park point in screen pixels, moved into the part of the window's client area that
// the screen shows. Without a window the wanted point is taken as screen pixels.
POINT parkOnScreen() {
    HWND window = WindowFromDC(wglGetCurrentDC());
    RECT client{};
    POINT origin{0, 0};
    if (window == nullptr || !GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
        return POINT{state.wantX, state.wantY};
    }
    const PixelRect area{origin.x, origin.y, client.right - client.left,
                         client.bottom - client.top};
    // All monitors together, as SetCursorPos clamps to them.
    const PixelRect screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const ParkPoint park = choosePark(state.wantX, state.wantY, area, screen);
    return POINT{origin.x + park.x, origin.y + park.y};
}

bool samePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// The cursor is read directly: there is nothing to register.
void pointerAttach() {}

void pointerRead(int* x, int* y) {
    if (!state.parked) {
        *x = state.wantX;
        *y = state.wantY;
        return;
    }
    const POINT p = cursor();
    state.seen = p;
    *x = state.wantX + state.carryX + (p.x - state.park.x);
    *y = state.wantY + state.carryY + (p.y - state.park.y);
}

void pointerMove(int x, int y) {
    const POINT p = cursor();
    state.carryX = state.parked ? p.x - state.seen.x : 0;
    state.carryY = state.parked ? p.y - state.seen.y : 0;
    state.wantX = x;
    state.wantY = y;
    if (state.parked && samePoint(p, state.park)) {
        state.seen = p;
        return;
    }
    const POINT target = parkOnScreen();
    if (!samePoint(p, target)) {
        SetCursorPos(target.x, target.y);
    }
    // Where the cursor really went: a clip rectangle or a gap between monitors may have stopped
    // it short, and that jump is not movement.
    state.park = cursor();
    state.seen = state.park;
    state.parked = true;
}

void pointerReset() {
    state = PointerState{};
}
