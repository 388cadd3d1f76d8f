#pragma once

// The fire scene that the benchmarks time: emberfield's start-up fires, or every slot lit, run
// long enough for every ring of particles to fill.

#include <memory>

#include "emberfield_app.h"
#include "r_emtHandler.h"

inline std::unique_ptr<r_emtHandler> makeFieldScene(bool full) {
    using emberfield::kEmitterStep;
    using emberfield::kMaxEmitters;
    auto emitters = std::make_unique<r_emtHandler>(kMaxEmitters);
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float small[3] = {1.0f, 0.0f, 0.0f};
    emitters->r_emtH_create(origin, 8000);
    emitters->r_emtH_create(small, 600);
    if (full) {
        for (int i = 2; i < kMaxEmitters; ++i) {
            float p[3] = {static_cast<float>(i % 5) - 2.0f, 10.0f, static_cast<float>(i % 3)};
            emitters->r_emtH_create(p, i < 5 ? 1500 : 6000);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        emitters->r_emtH_update(kEmitterStep);
    }
    return emitters;
}
