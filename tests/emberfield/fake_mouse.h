#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "gl_recorder.h"
#include "pointer_glut_testing.h"

// The display server's side of the pointer, as the pointer layer sees it: the real pointer moves
// at once, its motion events queue up and reach the motion callback only on deliver(). A warp the
// program issued (read from the stand-in's log) moves the real pointer at once too, and its own
// event queues behind the ones already in flight, which is the order that made naive pointer code
// lose or double-count movement.
class FakeMouse {
public:
    // Moves the real pointer by (dx, dy); its event is queued.
    void move(int dx, int dy) {
        applyWarps();
        x_ += dx;
        y_ += dy;
        queue_.emplace_back(x_, y_);
    }

    // Hands every queued event to the motion callback, oldest first.
    void deliver() {
        applyWarps();
        while (!queue_.empty()) {
            const std::pair<int, int> e = queue_.front();
            queue_.pop_front();
            pointerMotion(e.first, e.second);
        }
    }

    // Number of warps the program has issued so far.
    std::size_t warps() const { return static_cast<std::size_t>(glrec::count("glutWarpPointer")); }

    int x() {
        applyWarps();
        return x_;
    }
    int y() {
        applyWarps();
        return y_;
    }

private:
    // Walks only the calls logged since the last look, so long runs stay linear.
    void applyWarps() {
        const std::vector<glrec::Call>& log = glrec::calls();
        for (; logSeen_ < log.size(); ++logSeen_) {
            if (log[logSeen_].is("glutWarpPointer")) {
                x_ = static_cast<int>(log[logSeen_][0]);
                y_ = static_cast<int>(log[logSeen_][1]);
                queue_.emplace_back(x_, y_);
            }
        }
    }

    int x_ = 300;  // the real pointer, window pixels; anywhere until the first warp
    int y_ = 200;
    std::size_t logSeen_ = 0;  // calls of the stand-in's log already looked at
    std::deque<std::pair<int, int>> queue_;
};
