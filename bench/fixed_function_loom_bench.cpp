// The web build's GL layer on the CPU, per frame of the cloth scene (a fresh fire, and one that
// has spread): emberloom's own frame calls the layer's GL entry points, as in the browser, with
// no WebGL behind them (null_gl_layer.cpp).

#include <benchmark/benchmark.h>

#include "cloth_scene.h"
#include "fixed_iterations.h"
#include "null_gl_layer.h"
#include "program_windows.h"

namespace {

void BM_LoomFrame(benchmark::State& state) {
    newGlContext(program_windows::kEmberloom.width, program_windows::kEmberloom.height);
    startLoom(state.range(0));
    for (auto _ : state) {
        frame_glut::display();
    }
    state.counters["emitters"] = MyEmtH->numEmt;
}
// Frames drawn first: a fresh fire, a spread fire.
BENCHMARK(BM_LoomFrame)->Arg(1)->Arg(1500)->Apply(fixedIterationsFromEnvironment);

}  // namespace
