// The web build's GL layer on the CPU, per frame of the fire scene (its start-up fires, and the 16
// fires of programs.json's key script): emberfield's own frame calls the layer's GL entry points,
// as in the browser, with no WebGL behind them (null_gl_layer.cpp).

#include <benchmark/benchmark.h>

#include "field_scene.h"
#include "fixed_iterations.h"
#include "null_gl_layer.h"
#include "program_windows.h"

namespace {

void BM_FieldFrame(benchmark::State& state) {
    newGlContext(program_windows::kEmberfield.width, program_windows::kEmberfield.height);
    startField(state.range(0) != 0);
    for (auto _ : state) {
        frame_glut::display();
    }
    state.counters["emitters"] = emberfield::MyEmtH->numEmt;
}
BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

}  // namespace
