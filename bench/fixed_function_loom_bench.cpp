// The web build's GL layer on the CPU, per frame of the cloth scene (a fresh fire, and one that
// has spread): the cloth's and the emitters' own drawing code calls the layer's GL entry points,
// as in the browser, with no WebGL behind them (null_gl_layer.cpp).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "cloth_scene.h"
#include "fixed_iterations.h"

namespace {

// The GL state emberloom's init() sets for the whole run. Its camera changes none of the layer's
// work, so the matrices start as GL's identity.
void sceneStart() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// One frame's drawing as emberloom's display() does it.
void frame(BurningScene& scene) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    scene.cloth.draw();
    glScalef(Cloth::kEmitterScale, Cloth::kEmitterScale, Cloth::kEmitterScale);
    scene.emitters->r_emtH_draw(0.0f, 0.0f, 50.0f);
    glPopMatrix();
    glFlush();
}

void BM_LoomFrame(benchmark::State& state) {
    BurningScene scene(static_cast<int>(state.range(0)));
    sceneStart();
    for (auto _ : state) {
        frame(scene);
    }
    state.counters["emitters"] = scene.emitters->numEmt;
}
// Warm-up frames: a fresh fire, a spread fire.
BENCHMARK(BM_LoomFrame)->Arg(1)->Arg(1500)->Apply(fixedIterationsFromEnvironment);

}  // namespace
