// Cost of the cloth scene's simulation and drawing calls per frame, without the GL driver.

#include <benchmark/benchmark.h>

#include "cloth_scene.h"
#include "fixed_iterations.h"
#include "gl_recorder.h"

namespace {

// Each benchmark turns the GL stand-in's log off: they time the calls, not the log.

void BM_ClothAndEmitterStep(benchmark::State& state) {
    glrec::setRecording(false);
    startLoom(state.range(0));
    for (auto _ : state) {
        stepScene();
    }
    state.counters["emitters"] = MyEmtH->numEmt;
}
// Frames drawn first: a fresh fire, a spread fire, a cloth mostly burnt through.
BENCHMARK(BM_ClothAndEmitterStep)
    ->Arg(0)
    ->Arg(1500)
    ->Arg(4000)
    ->Apply(fixedIterationsFromEnvironment);

void BM_ClothStepWithWind(benchmark::State& state) {
    glrec::setRecording(false);
    startLoom(0);
    keyboard('w', 0, 0);
    for (auto _ : state) {
        MyCloth->update(Cloth::kFrameStep);
    }
}
BENCHMARK(BM_ClothStepWithWind)->Apply(fixedIterationsFromEnvironment);

void BM_ClothDraw(benchmark::State& state) {
    glrec::setRecording(false);
    startLoom(1);
    for (auto _ : state) {
        MyCloth->draw();
    }
}
BENCHMARK(BM_ClothDraw)->Apply(fixedIterationsFromEnvironment);

void BM_EmitterDraw(benchmark::State& state) {
    glrec::setRecording(false);
    startLoom(state.range(0));
    for (auto _ : state) {
        MyEmtH->r_emtH_draw(kEyeX, kEyeY, kEyeZ);
    }
    state.counters["emitters"] = MyEmtH->numEmt;
}
BENCHMARK(BM_EmitterDraw)->Arg(1500)->Apply(fixedIterationsFromEnvironment);

}  // namespace
