// Cost of the fire scene's emitters per frame, without the GL driver: the start-up fires, and a
// full collection.

#include <benchmark/benchmark.h>

#include <memory>

#include "emberfield_app.h"
#include "fixed_iterations.h"
#include "gl_recorder.h"
#include "r_emtHandler.h"

namespace {

using emberfield::kEmitterStep;
using emberfield::kMaxEmitters;

std::unique_ptr<r_emtHandler> makeScene(bool full) {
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
    // Long enough for every ring to fill.
    for (int i = 0; i < 2000; ++i) {
        emitters->r_emtH_update(kEmitterStep);
    }
    return emitters;
}

void BM_FieldUpdate(benchmark::State& state) {
    glrec::setRecording(false);
    auto emitters = makeScene(state.range(0) != 0);
    for (auto _ : state) {
        emitters->r_emtH_update(kEmitterStep);
    }
}
BENCHMARK(BM_FieldUpdate)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

void BM_FieldDraw(benchmark::State& state) {
    glrec::setRecording(false);
    auto emitters = makeScene(state.range(0) != 0);
    for (auto _ : state) {
        emitters->r_emtH_draw(0.0f, 2.0f, 10.0f);
    }
}
BENCHMARK(BM_FieldDraw)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

}  // namespace
