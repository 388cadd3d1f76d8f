// Cost of the fire scene's emitters per frame, without the GL driver: the start-up fires, and the
// 16 fires of programs.json's key script.

#include <benchmark/benchmark.h>

#include "field_scene.h"
#include "fixed_iterations.h"
#include "gl_recorder.h"

namespace {

using emberfield::eyePos;
using emberfield::kEmitterStep;
using emberfield::MyEmtH;

void BM_FieldUpdate(benchmark::State& state) {
    glrec::setRecording(false);
    startField(state.range(0) != 0);
    for (auto _ : state) {
        MyEmtH->r_emtH_update(kEmitterStep);
    }
    state.counters["emitters"] = MyEmtH->numEmt;
}
BENCHMARK(BM_FieldUpdate)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

void BM_FieldDraw(benchmark::State& state) {
    glrec::setRecording(false);
    startField(state.range(0) != 0);
    for (auto _ : state) {
        MyEmtH->r_emtH_draw(eyePos.x, eyePos.y, eyePos.z);
    }
    state.counters["emitters"] = MyEmtH->numEmt;
}
BENCHMARK(BM_FieldDraw)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

}  // namespace
