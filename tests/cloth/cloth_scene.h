#pragma once

// The cloth as the programs make it: a Cloth on a fresh collection of 1000 emitter slots, with
// the random stream and the GL log started afresh, stepped with the programs' fixed steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "cloth.h"
#include "r_emtHandler.h"

constexpr float kClothStep = 0.028f;    // the cloth programs' step, seconds
constexpr float kEmitterStep = 0.005f;  // their emitter tick

struct ClothScene {
    std::unique_ptr<r_emtHandler> emitters;
    std::unique_ptr<Cloth> cloth;

    // Builds the cloth (which resets in layout 1) and then resets it in the given layout.
    explicit ClothScene(int layout = 1);

    // Resets on a fresh, empty collection, as the keyboard does.
    void reset(int layout);
    // n cloth steps alone.
    void step(int n = 1);
    // n frames: the cloth step, then one tick of every emitter, as the frame loop runs them.
    void frame(int n = 1);
    // Puts out every fire, so a test about the mechanics behaves alike in both variants.
    void douse();
    // Lays every point in the z = 0 plane (a reset raises column 10 a little).
    void flatten();
    // Gives point i a new emitter of its own, keeping the cloth's count of emitters right.
    int lightWithEmitter(int i);

    clothPoint& point(int i) { return cloth->points[i]; }
};

// Every position, velocity and normal of the cloth is finite.
::testing::AssertionResult allFinite(const Cloth& cloth);

// A copy of the random stream's rule, for tests that must know what the next draws will be.
class StreamCopy {
public:
    int next() {
        state_ = state_ * 214013u + 2531011u;
        ++count_;
        return static_cast<int>((state_ >> 16) & 32767u);
    }
    std::uint64_t count() const { return count_; }

private:
    std::uint32_t state_ = 1;
    std::uint64_t count_ = 0;
};

// Restarts the stream and advances it so that the next draw yields value.
void queueDraw(int value);
