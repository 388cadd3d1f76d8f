/*
 * Replays input on a clock computed from the frame number. startFrame sets that clock first, then
 * delivers pending warps, script events and due timers by calling the program's callbacks
 * directly. Those callbacks may ask for more warps or timers, so entries leave their list before
 * they run. Key events carry the pointer position that the moves before them left.
 */
#include "frame_inputs.h"

#include <algorithm>
#include <climits>
#include <utility>

// At 40 ms a frame, frame 53687091 gives 2147483640 and fits; one frame more gives 2147483680 and
// does not.
bool frameClockFits(double msPerFrame, long lastFrame) {
    return msPerFrame * static_cast<double>(lastFrame) <= static_cast<double>(INT_MAX);
}

FrameInputs::FrameInputs(std::vector<ScriptEvent> script, double msPerFrame)
    : script_(std::move(script)), msPerFrame_(msPerFrame) {}

// The delay counts from the current frame's clock. At 40 ms a frame, a 50 ms timer added in frame
// 3 (120) is due at 170 and runs in frame 5 (200).
void FrameInputs::addTimer(unsigned int delayMs, TimerFn callback, int value) {
    timers_.push_back({nowMs_ + delayMs, timersAdded_++, callback, value});
}

void FrameInputs::warpPointer(int x, int y) {
    warps_.push_back({x, y});
}

int FrameInputs::elapsedMs() const {
    // GLUT's elapsed time is an int; a clock past its range stops at the end of it.
    return nowMs_ < static_cast<double>(INT_MAX) ? static_cast<int>(nowMs_) : INT_MAX;
}

void FrameInputs::startFrame(long frame) {
    // Multiplied afresh rather than summed, so that rounding does not build up over a long run.
    nowMs_ = static_cast<double>(frame) * msPerFrame_;

    std::vector<Point> warps;
    // A callback that warps again adds to the emptied list, so its event waits for the next frame
    // and the loop below is not disturbed.
    warps.swap(warps_);
    for (const Point& p : warps) {
        movePointer(p.x, p.y);
    }
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frame) {
        deliver(script_[nextEvent_++]);
    }
    runDueTimers();
}

void FrameInputs::deliver(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::Move:
            movePointer(pointerX_ + event.dx, pointerY_ + event.dy);
            break;
        case ScriptEvent::Kind::Tap:
        case ScriptEvent::Kind::Hold:
            if (keyboard != nullptr) {
                keyboard(event.key, pointerX_, pointerY_);
            }
            if (event.kind == ScriptEvent::Kind::Tap && keyboardUp != nullptr) {
                keyboardUp(event.key, pointerX_, pointerY_);
            }
            break;
        case ScriptEvent::Kind::Release:
            if (keyboardUp != nullptr) {
                keyboardUp(event.key, pointerX_, pointerY_);
            }
            break;
    }
}

void FrameInputs::movePointer(int x, int y) {
    // Stored even without a callback, since later key events and relative moves start from it.
    pointerX_ = x;
    pointerY_ = y;
    if (passiveMotion != nullptr) {
        passiveMotion(x, y);
    }
}

void FrameInputs::runDueTimers() {
    // Taken out first: a timer that registers the next one (even with no delay) runs once here.
    std::vector<Timer> due;
    auto notDue = std::stable_partition(timers_.begin(), timers_.end(),
                                        [this](const Timer& t) { return t.dueMs <= nowMs_; });
    due.assign(timers_.begin(), notDue);
    timers_.erase(timers_.begin(), notDue);
    // Timers due at 170 and 165 in one frame run 165 first.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
    });
    for (const Timer& t : due) {
        t.callback(t.value);
    }
}
