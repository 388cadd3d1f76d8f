// The pointer layer in a browser: a page cannot move the pointer, so the pointer is held by
// Pointer Lock instead of being parked. A click on the canvas asks for the lock, and the browser's
// own Escape releases it. While locked, the browser reports only movement (movementX/Y, in CSS
// pixels, which are window pixels at the page's normal zoom), and that movement is what a read
// adds to the park point asked for.
//
// Where there is no Pointer Lock (touch screens, or a lock the browser refused), dragging on the
// canvas turns the view: with a button held, a mouse's movement counts as it does under the lock;
// a touch counts the movement of the first finger down.
//
// Not handled: movement while the pointer is neither locked nor dragging, which a browser reports
// only as positions that the pointer may leave the window from; it turns nothing.

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include "pointer.h"
#include "pointer_testing.h"

namespace {

// The page's canvas, which GLUT draws into (its element id).
constexpr const char* kCanvas = "#canvas";
constexpr int kNoTouch = -1;

struct PointerState {
    int movedX = 0;  // movement seen since the last park, pixels
    int movedY = 0;
    int wantX = 0;  // the park point asked for, window pixels; reads are relative to it
    int wantY = 0;
    int touchId = kNoTouch;  // the finger being followed
    long touchX = 0;         // its last position on the canvas, pixels
    long touchY = 0;
};

PointerState state;
bool attached = false;

// Refused where the browser has no Pointer Lock, or too soon after the user released it: the
// refusal is expected and is not an error for the page.
EM_JS(void, requestCanvasPointerLock, (), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.requestPointerLock) {
        return;
    }
    var request = canvas.requestPointerLock();
    if (request && request.catch) {
        request.catch(function(){});
    }
});

bool pointerLocked() {
    EmscriptenPointerlockChangeEvent status;
    return emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isActive;
}

EM_BOOL onClick(int /*type*/, const EmscriptenMouseEvent* /*event*/, void* /*data*/) {
    if (!pointerLocked()) {
        requestCanvasPointerLock();
    }
    return EM_FALSE;
}

EM_BOOL onMouseMove(int /*type*/, const EmscriptenMouseEvent* event, void* /*data*/) {
    constexpr unsigned short kPrimaryButton = 1;
    if (pointerLocked() || (event->buttons & kPrimaryButton) != 0) {
        state.movedX += static_cast<int>(event->movementX);
        state.movedY += static_cast<int>(event->movementY);
    }
    return EM_FALSE;
}

const EmscriptenTouchPoint* followedTouch(const EmscriptenTouchEvent* event) {
    for (int i = 0; i < event->numTouches; ++i) {
        if (event->touches[i].identifier == state.touchId) {
            return &event->touches[i];
        }
    }
    return nullptr;
}

// Returning true keeps the browser from scrolling or zooming the page under the finger.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* /*data*/) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (state.touchId == kNoTouch && event->numTouches > 0) {
            const EmscriptenTouchPoint& t = event->touches[0];
            state.touchId = static_cast<int>(t.identifier);
            state.touchX = t.targetX;
            state.touchY = t.targetY;
        }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* t = followedTouch(event);
    if (t == nullptr) {
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        state.movedX += static_cast<int>(t->targetX - state.touchX);
        state.movedY += static_cast<int>(t->targetY - state.touchY);
        state.touchX = t->targetX;
        state.touchY = t->targetY;
    } else if (t->isChanged) {
        // The followed finger was lifted or its touch cancelled.
        state.touchId = kNoTouch;
    }
    return EM_TRUE;
}

}  // namespace

void pointerAttach() {
    if (attached) {
        return;
    }
    emscripten_set_click_callback(kCanvas, nullptr, EM_FALSE, onClick);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, onMouseMove);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    attached = true;
}

void pointerRead(int* x, int* y) {
    *x = state.wantX + state.movedX;
    *y = state.wantY + state.movedY;
}

// Nothing moves: under the lock the pointer stays where it is, and movement is counted afresh
// from the new park point.
void pointerMove(int x, int y) {
    state.wantX = x;
    state.wantY = y;
    state.movedX = 0;
    state.movedY = 0;
}

void pointerReset() {
    state = PointerState{};
}
