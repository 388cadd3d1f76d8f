// The pointer layer of the fire scene: freeglut has no "read the pointer" call, so the pointer is
// followed through its motion events, and parking it is a glutWarpPointer.
//
// Reads are relative: the park point plus the movement seen since the last park. Counting
// movement between consecutive events (rather than taking the last position minus the park
// point) is what keeps events already in flight when a warp is issued from being lost or counted
// twice: they arrive after the warp, still in pre-warp coordinates, and only the warp's own event
// (at the park point) jumps.
//
// Not handled: motion outside the window, which freeglut does not report; leaving the window
// warps the pointer back instead.

#include "pointer.h"

#include <GL/freeglut.h>

namespace {

// A warp whose event has not arrived by then is taken as lost, so that a later park warps again.
constexpr int kWarpTimeoutMs = 100;

struct PointerState {
    bool known = false;  // a motion event has been seen, so lastX/lastY are real
    int lastX = 0;       // last position reported by the toolkit, window pixels
    int lastY = 0;
    int movedX = 0;  // movement seen since the last park, pixels
    int movedY = 0;
    int parkX = 0;  // where the pointer was last parked, window pixels
    int parkY = 0;
    bool warpPending = false;  // a warp was issued and its own motion event has not arrived
    int warpTimeMs = 0;        // glutGet(GLUT_ELAPSED_TIME) when it was issued
};

PointerState state;

void warpToPark() {
    glutWarpPointer(state.parkX, state.parkY);
    state.warpPending = true;
    state.warpTimeMs = glutGet(GLUT_ELAPSED_TIME);
}

}  // namespace

void pointerAttach() {
    glutPassiveMotionFunc(pointerMotion);
    glutMotionFunc(pointerMotion);
    glutEntryFunc(pointerEntry);
}

void pointerRead(int* x, int* y) {
    *x = state.parkX + state.movedX;
    *y = state.parkY + state.movedY;
}

void pointerMove(int x, int y) {
    state.parkX = x;
    state.parkY = y;
    state.movedX = 0;
    state.movedY = 0;
    if (state.warpPending && glutGet(GLUT_ELAPSED_TIME) - state.warpTimeMs > kWarpTimeoutMs) {
        state.warpPending = false;
    }
    // Every warp produces an event, even one to where the pointer already is; warping only when
    // needed keeps the event stream quiet while the mouse rests.
    const bool atPark = state.known && state.lastX == x && state.lastY == y;
    if (!atPark && !state.warpPending) {
        warpToPark();
    }
}

void pointerMotion(int x, int y) {
    if (state.warpPending && x == state.parkX && y == state.parkY) {
        // The warp's own event: the pointer jumped, the user did not move it.
        state.warpPending = false;
    } else if (state.known) {
        state.movedX += x - state.lastX;
        state.movedY += y - state.lastY;
    }
    state.lastX = x;
    state.lastY = y;
    state.known = true;
}

void pointerEntry(int entryState) {
    // Outside the window no motion is reported, so the pointer is brought back to where the
    // movement is counted from.
    if (entryState == GLUT_LEFT) {
        warpToPark();
    }
}

void pointerReset() {
    state = PointerState{};
}
