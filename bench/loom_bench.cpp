// Cost of the cloth scene's simulation and drawing calls per frame, without the GL driver.

#include <benchmark/benchmark.h>

#include <memory>

#include "cloth.h"
#include "fixed_iterations.h"
#include "gl_recorder.h"
#include "r_emtHandler.h"
#include "random_source.h"

namespace {

// What the program has before its first frame: a fresh random stream and an empty collection
// (the GL log is off here).
std::unique_ptr<r_emtHandler> programStart() {
    randomRestart();
    glrec::setRecording(false);
    return std::make_unique<r_emtHandler>(Cloth::kEmitterSlots);
}

// The cloth scene as the program makes it, re-laid as its layout keys do, and stepped far enough
// that fire has spread.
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

void BM_ClothAndEmitterStep(benchmark::State& state) {
    BurningScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.frame();
    }
    state.counters["emitters"] = scene.emitters->numEmt;
}
// Warm-up frames: a fresh fire, a spread fire, a cloth mostly burnt through.
BENCHMARK(BM_ClothAndEmitterStep)
    ->Arg(0)
    ->Arg(1500)
    ->Arg(4000)
    ->Apply(fixedIterationsFromEnvironment);

void BM_ClothStepWithWind(benchmark::State& state) {
    BurningScene scene(0);
    scene.cloth.wind = true;
    for (auto _ : state) {
        scene.cloth.update(Cloth::kFrameStep);
    }
}
BENCHMARK(BM_ClothStepWithWind)->Apply(fixedIterationsFromEnvironment);

void BM_ClothDraw(benchmark::State& state) {
    BurningScene scene(1);
    for (auto _ : state) {
        scene.cloth.draw();
    }
}
BENCHMARK(BM_ClothDraw)->Apply(fixedIterationsFromEnvironment);

void BM_EmitterDraw(benchmark::State& state) {
    BurningScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.emitters->r_emtH_draw(9.5f, -10.0f, 50.0f);
    }
    state.counters["emitters"] = scene.emitters->numEmt;
}
BENCHMARK(BM_EmitterDraw)->Arg(1500)->Apply(fixedIterationsFromEnvironment);

}  // namespace
