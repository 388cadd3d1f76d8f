/*
 * Walks one cursor, next_, through the replay's tokens; line_ names the line under way, and
 * nothing past lineEnd() is taken until endFrame() moves on. The caller runs startFrame(), the
 * display callback and endFrame() in turn for a frame. Program callbacks called from startFrame()
 * come back into the object while its loop still runs: clock() advances the same cursor, and
 * addTimer() and warpPointer() change what later entries act on. A false result puts the reason in
 * *error and leaves line_ where it was.
 */
#include "replay_player.h"

#include <utility>

ReplayPlayer::ReplayPlayer(Replay replay, bool foreign)
    : replay_(std::move(replay)), foreign_(foreign) {}

void ReplayPlayer::addTimer(StateFn callback, int value) {
    // A timer entry's index counts pending timers in order of registration, so new ones must go at
    // the end.
    timers_.push_back({callback, value});
}

void ReplayPlayer::warpPointer(int x, int y) {
    warped_ = true;
    warpX_ = x;
    warpY_ = y;
    // Only a foreign replay owes an event for this; otherwise pointerX_ and pointerY_ wait for the
    // replay's own Warped entry. Several warps before the event give one event, at the last place.
    ownWarp_ = foreign_;
}

void ReplayPlayer::deliverOwnWarp() {
    if (!ownWarp_) {
        return;
    }
    // Cleared before the callback: passiveMotion may warp again, and that warp must stay pending
    // for the next call.
    ownWarp_ = false;
    pointerX_ = warpX_;
    pointerY_ = warpY_;
    if (passiveMotion != nullptr) {
        passiveMotion(warpX_, warpY_);
    }
}

void ReplayPlayer::passReadings() {
    for (;;) {
        applyGeometry();
        if (next_ >= lineEnd() || replay_.tokens[next_].kind != ReplayToken::Kind::Clock) {
            return;
        }
        lastClock_ = replay_.tokens[next_++].a;
    }
}

bool ReplayPlayer::mismatch(const std::string& what, std::string* error) const {
    *error = "frame " + std::to_string(line_ + 1) + " differs from the replay's: " + what +
             " (a replay of another version of the program?)";
    return false;
}

void ReplayPlayer::applyGeometry() {
    // A geometry value stays in force, across frames too, until a later token replaces it; reading
    // it uses up nothing.
    while (next_ < lineEnd() && replay_.tokens[next_].kind == ReplayToken::Kind::Geometry) {
        const ReplayToken& t = replay_.tokens[next_++];
        geometryKnown_[t.a] = true;
        geometry_[t.a] = t.x;
    }
}

bool ReplayPlayer::clock(int* reading, std::string* error) {
    applyGeometry();
    if (foreign_) {
        // Within an entry's callback, the clock as last read; elsewhere (the display callback,
        // the program's start) the readings up to the next entry's.
        if (!delivering_) {
            passReadings();
        }
        *reading = lastClock_;
        return true;
    }
    if (next_ >= lineEnd() || replay_.tokens[next_].kind != ReplayToken::Kind::Clock) {
        return mismatch("the program reads the clock where the replay holds no reading", error);
    }
    *reading = replay_.tokens[next_++].a;
    return true;
}

bool ReplayPlayer::geometry(int which, int* value, std::string* error) {
    applyGeometry();
    if (!geometryKnown_[which] && foreign_) {
        *value = 0;
        return true;
    }
    if (!geometryKnown_[which]) {
        return mismatch("the program reads the window's geometry, which the replay lacks", error);
    }
    *value = geometry_[which];
    return true;
}

bool ReplayPlayer::startFrame(long frame, std::string* error) {
    // Frames count from 1 and line_ from 0, so the first call must pass 1. This test comes before
    // lineEnd(), which looks up lineStarts[line_ + 1].
    if (frame != line_ + 1 || line_ >= frames()) {
        *error = "the replay ends at frame " + std::to_string(frames());
        return false;
    }
    if (foreign_) {
        deliverOwnWarp();
        for (;;) {
            // Runs before the end test, so lastClock_ ends as the frame's last reading. With 100,
            // a key, then 105, the key's callback reads 100 and the display callback 105.
            passReadings();
            if (next_ >= lineEnd()) {
                return true;
            }
            const ReplayToken& token = replay_.tokens[next_++];
            if (token.kind == ReplayToken::Kind::Warped) {
                continue;  // the other platform's park
            }
            delivering_ = true;
            const bool delivered = deliver(token, error);
            delivering_ = false;
            if (!delivered) {
                return false;
            }
            deliverOwnWarp();
        }
    }
    // A reading right after an entry is for that entry's callback to take through clock(). With a
    // key, 100, a move, 105, a key callback that reads nothing leaves the cursor at 100; the loop
    // stops there and the scan below finds the move, a mismatch.
    for (;;) {
        applyGeometry();
        if (next_ >= lineEnd() || replay_.tokens[next_].kind == ReplayToken::Kind::Clock) {
            break;
        }
        if (!deliver(replay_.tokens[next_++], error)) {
            return false;
        }
    }
    // What is left are the display callback's own readings.
    for (size_t i = next_; i < lineEnd(); ++i) {
        const ReplayToken::Kind kind = replay_.tokens[i].kind;
        if (kind != ReplayToken::Kind::Clock && kind != ReplayToken::Kind::Geometry) {
            return mismatch("the program read the clock fewer times than the replay holds", error);
        }
    }
    return true;
}

bool ReplayPlayer::endFrame(std::string* error) {
    applyGeometry();
    if (foreign_) {
        passReadings();
        deliverOwnWarp();
    }
    if (next_ != lineEnd()) {
        return mismatch("the program read the clock fewer times than the replay holds", error);
    }
    ++line_;
    return true;
}

bool ReplayPlayer::deliver(const ReplayToken& t, std::string* error) {
    using Kind = ReplayToken::Kind;
    const int px = static_cast<int>(pointerX_);
    const int py = static_cast<int>(pointerY_);
    // A place that came with a key goes to its callback only; later moves still add to the tracked
    // pointer.
    const int x = t.placed ? t.x : px;
    const int y = t.placed ? t.y : py;
    switch (t.kind) {
        case Kind::KeyDown:
            if (keyboard != nullptr) {
                keyboard(static_cast<unsigned char>(t.a), x, y);
            }
            return true;
        case Kind::KeyUp:
            if (keyboardUp != nullptr) {
                keyboardUp(static_cast<unsigned char>(t.a), x, y);
            }
            return true;
        case Kind::SpecialDown:
            if (special != nullptr) {
                special(t.a, x, y);
            }
            return true;
        case Kind::SpecialUp:
            if (specialUp != nullptr) {
                specialUp(t.a, x, y);
            }
            return true;
        case Kind::Move:
        case Kind::Drag:
        case Kind::Warped: {
            if (t.kind == Kind::Warped && !warped_) {
                return mismatch("the pointer goes where the program never warped it", error);
            }
            // The new place is stored only once it is in range: at x 999990, a move by 20 gives
            // 1000010, which fails and leaves the pointer as it was.
            const long nx = t.kind == Kind::Warped ? warpX_ : pointerX_ + t.x;
            const long ny = t.kind == Kind::Warped ? warpY_ : pointerY_ + t.y;
            if (nx < -kReplayMaxCoordinate || nx > kReplayMaxCoordinate ||
                ny < -kReplayMaxCoordinate || ny > kReplayMaxCoordinate) {
                *error = "the replay moves the pointer out of range at frame " +
                         std::to_string(line_ + 1);
                return false;
            }
            pointerX_ = nx;
            pointerY_ = ny;
            const PointFn fn = t.kind == Kind::Drag ? motion : passiveMotion;
            if (fn != nullptr) {
                fn(static_cast<int>(nx), static_cast<int>(ny));
            }
            return true;
        }
        case Kind::Entry:
            if (entry != nullptr) {
                entry(t.a);
            }
            return true;
        case Kind::WindowStatus:
            if (windowStatus != nullptr) {
                windowStatus(t.a);
            }
            return true;
        case Kind::Timer: {
            if (static_cast<size_t>(t.a) >= timers_.size()) {
                return mismatch("a timer runs that the program never set", error);
            }
            // Copied and erased before the call, because the callback may register a timer and so
            // change timers_. With A, B, C pending, index 1 runs B; if B registers itself again
            // the order becomes A, C, B, and its next tick has index 2.
            const Timer timer = timers_[static_cast<size_t>(t.a)];
            timers_.erase(timers_.begin() + t.a);
            timer.callback(timer.value);
            return true;
        }
        case Kind::Clock:
        case Kind::Geometry:
            break;
    }
    return true;
}
