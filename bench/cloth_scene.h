#pragma once

// The cloth scene that the benchmarks time: made as the program makes it, re-laid as its layout
// keys do, and stepped far enough that fire has spread.

#include <memory>

#include "cloth.h"
#include "r_emtHandler.h"
#include "random_source.h"
#include "random_source_testing.h"

// What the program has before its first frame: a fresh random stream and an empty collection.
inline std::unique_ptr<r_emtHandler> programStart() {
    randomRestart();
    return std::make_unique<r_emtHandler>(Cloth::kEmitterSlots);
}

struct BurningScene {
    std::unique_ptr<r_emtHandler> emitters = programStart();
    Cloth cloth{emitters.get()};

    explicit BurningScene(int warmupFrames, int layout = 1) {
        if (layout != 1) {
            emitters.reset(cloth.resetOnFreshCollection(layout));
        }
        for (int i = 0; i < warmupFrames; ++i) {
            frame();
        }
    }
    void frame() {
        cloth.update(Cloth::kFrameStep);
        emitters->r_emtH_update(Cloth::kEmitterFrameStep);
    }
};
