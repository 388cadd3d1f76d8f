#pragma once

// The cloth as the programs make it: a Cloth on a fresh collection of the programs' size, with
// the random stream and the GL log started afresh, stepped with the programs' fixed steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "cloth.h"
#include "r_emtHandler.h"
#include "random_preview.h"

struct ClothScene {
    std::unique_ptr<r_emtHandler> emitters;
    std::unique_ptr<Cloth> cloth;

    // Builds the cloth (which resets in layout 1) and then resets it in the given layout.
    explicit ClothScene(int layout = 1);

    // Resets on a fresh, empty collection, as the layout keys do.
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
