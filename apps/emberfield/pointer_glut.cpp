// The pointer layer on freeglut (X): freeglut has no "read the pointer" call, so the pointer is
// followed through its motion events, and parking it is a glutWarpPointer.
//
// Reads are relative: the park point asked for plus the movement seen since the last park.
// Counting movement between consecutive events (rather than taking the last position minus the
// park point) is what keeps events already in flight when a warp is issued from being lost or
// counted twice: they arrive after the warp, still in pre-warp coordinates, and only the warp's
// own event (at the park point) jumps.
//
// The window's place and size are asked of the toolkit only when the pointer is about to be
// warped, which happens only after it moved: a resting pointer costs no round trip to the server.
//
// Not handled: motion outside the window, which freeglut does not report; leaving the window
// warps the pointer back instead.

#include <GL/freeglut.h>

#include "elapsed_clock.h"
#include "park_point.h"
#include "pointer.h"
#include "pointer_glut_testing.h"

namespace {

// A warp whose event has not arrived by then may be lost: the next park may warp again.
constexpr int kWarpTimeoutMs = 100;
// Warp events never take this long; warps still counted as in flight by then are forgotten.
constexpr int kLostWarpMs = 1000;

struct PointerState {
    bool known = false;  // a motion event has been seen, so lastX/lastY are real
    int lastX = 0;       // last position reported by the toolkit, window pixels
    int lastY = 0;
    int movedX = 0;  // movement seen since the last park, pixels
    int movedY = 0;
    int wantX = 0;  // the park point asked for, window pixels; reads are relative to it
    int wantY = 0;
    int parkX = 0;  // where the pointer was last warped to, window pixels
    int parkY = 0;
    // Warps issued whose own motion events have not arrived. A count, not a flag: two warps can
    // be in flight (a park and a leave, or a park after a late warp), and each one's event must
    // be recognised, or the second would be counted as a jump back over the user's movement.
    int warpsInFlight = 0;
    int lastWarpMs = 0;  // glutGet(GLUT_ELAPSED_TIME) at the latest warp
};

PointerState state;

// The wanted park point moved into the part of the window that the screen shows.
ParkPoint visiblePark() {
    const PixelRect window{glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y),
                           glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
    const PixelRect screen{0, 0, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
    return choosePark(state.wantX, state.wantY, window, screen);
}

void warpToPark() {
    const ParkPoint park = visiblePark();
    state.parkX = park.x;
    state.parkY = park.y;
    glutWarpPointer(state.parkX, state.parkY);
    ++state.warpsInFlight;
    state.lastWarpMs = glutGet(GLUT_ELAPSED_TIME);
}

void forgetLostWarps(int nowMs) {
    if (state.warpsInFlight > 0 && msBetween(state.lastWarpMs, nowMs) > kLostWarpMs) {
        state.warpsInFlight = 0;
    }
}

}  // namespace

void pointerAttach() {
    glutPassiveMotionFunc(pointerMotion);
    glutMotionFunc(pointerMotion);
    glutEntryFunc(pointerEntry);
}

void pointerRead(int* x, int* y) {
    *x = state.wantX + state.movedX;
    *y = state.wantY + state.movedY;
}

void pointerMove(int x, int y) {
    state.wantX = x;
    state.wantY = y;
    state.movedX = 0;
    state.movedY = 0;
    bool waiting = false;
    if (state.warpsInFlight > 0) {
        const int now = glutGet(GLUT_ELAPSED_TIME);
        forgetLostWarps(now);
        waiting = state.warpsInFlight > 0 && msBetween(state.lastWarpMs, now) <= kWarpTimeoutMs;
    }
    // Every warp produces an event, even one to where the pointer already is; warping only when
    // needed keeps the event stream quiet while the mouse rests.
    const bool atPark = state.known && state.lastX == state.parkX && state.lastY == state.parkY;
    if (!atPark && !waiting) {
        warpToPark();
    }
}

void pointerMotion(int x, int y) {
    if (state.warpsInFlight > 0 && x == state.parkX && y == state.parkY) {
        // A warp's own event: the pointer jumped, the user did not move it.
        --state.warpsInFlight;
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
