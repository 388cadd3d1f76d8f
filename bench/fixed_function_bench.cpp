// The web build's GL layer on the CPU, per frame of the fire scene (its start-up fires, and every
// slot lit): the scene's own drawing code calls the layer's GL entry points, as in the browser,
// with no WebGL behind them (null_gl_layer.cpp).

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "field_scene.h"
#include "fixed_iterations.h"

namespace {

// The window, eye and light as the program starts.
const emberfield::FieldState kStart;

// The GL state emberfield's init() leaves that its frames depend on.
void sceneStart() {
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, kStart.spotDir);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, kStart.spotExponent);
}

// One frame as emberfield's display() draws it, without the frame-rate text.
void frame(r_emtHandler& emitters) {
    const Vec3& eye = kStart.eyePos;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, kStart.windowWidth, kStart.windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(65.0, static_cast<double>(kStart.windowWidth) / kStart.windowHeight, 1.0,
                   4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, kStart.lightPos);
    gluLookAt(eye.x, eye.y, eye.z, eye.x + kStart.eyeDir.x, eye.y + kStart.eyeDir.y,
              eye.z + kStart.eyeDir.z, kStart.eyeUp.x, kStart.eyeUp.y, kStart.eyeUp.z);
    glEnable(GL_BLEND);
    glNormal3f(0.0f, 0.0f, 1.0f);
    emitters.r_emtH_draw(eye.x, eye.y, eye.z);
    glDisable(GL_BLEND);
    glFlush();
}

void BM_FieldFrame(benchmark::State& state) {
    auto emitters = makeFieldScene(state.range(0) != 0);
    sceneStart();
    for (auto _ : state) {
        frame(*emitters);
    }
    state.counters["emitters"] = emitters->numEmt;
}
BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(1)->Apply(fixedIterationsFromEnvironment);

}  // namespace
