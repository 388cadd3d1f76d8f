// Cost of the fire scene's emitters per frame, without the GL driver: the start-up fires, and a
// full collection.

#include <benchmark/benchmark.h>

#include "field_scene.h"
#include "fixed_iterations.h"
#include "gl_recorder.h"

namespace {

using emberfield::kEmitterStep;

void BM_FieldUpdate(benchmark::State& state) {
    glrec::setRecording(false);
    auto emitters = makeFieldScene(state.range(0) != 0);
    for (auto _ : state) {
        emitters->r_emtH_update(kEmitterStep);
    }
}
BENCHMARK(BM_FieldUpdate)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

void BM_FieldDraw(benchmark::State& state) {
    glrec::setRecording(false);
    auto emitters = makeFieldScene(state.range(0) != 0);
    for (auto _ : state) {
        emitters->r_emtH_draw(0.0f, 2.0f, 10.0f);
    }
}
BENCHMARK(BM_FieldDraw)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

}  // namespace
