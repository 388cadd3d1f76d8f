// The web build's fixed-function layer on the CPU, per frame, with the WebGL side left out: the
// fire scene's particle fans (as many as at start-up, and as with all 16 fires lit) and a
// cloth-sized grid of triangles with a material per vertex.

#include <benchmark/benchmark.h>

#include <cmath>

#include "fixed_function.h"
#include "fixed_iterations.h"

namespace {

struct NullRenderer : webgl::Renderer {
    void draw(const webgl::Batch& batch) override {
        benchmark::DoNotOptimize(batch.indices.data());
    }
    void clear(GLbitfield, const webgl::Colour&, float, const webgl::DrawState&) override {}
};

void frameStart(webgl::FixedFunction& gl) {
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    gl.perspective(65.0, 4.0 / 3.0, 1.0, 4000.0);
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    const float light[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    gl.light(GL_LIGHT0, GL_POSITION, light);
    gl.lookAt(0.0, 2.0, 12.0, 0.0, 2.0, 0.0, 0.0, 1.0, 0.0);
}

// The calls the fire scene makes per particle: a place, two turns, two materials, an 8-vertex fan.
void BM_ParticleFans(benchmark::State& state) {
    NullRenderer renderer;
    webgl::FixedFunction gl(renderer, 1024, 768);
    gl.enable(GL_DEPTH_TEST);
    gl.enable(GL_LIGHTING);
    gl.enable(GL_LIGHT0);
    gl.lightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    const int particles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        frameStart(gl);
        gl.enable(GL_BLEND);
        gl.blendFunc(GL_SRC_ALPHA, GL_ONE);
        gl.depthMask(false);
        gl.normal(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < particles; ++i) {
            const float a = static_cast<float>(i) * 0.37f;
            gl.pushMatrix();
            gl.translate(std::sin(a) * 5.0f, static_cast<float>(i % 97) * 0.05f,
                         std::cos(a) * 5.0f);
            gl.rotate(static_cast<float>(i % 90), 0.0f, 1.0f, 0.0f);
            gl.rotate(10.0f, 1.0f, 0.0f, 0.0f);
            const float t = static_cast<float>(i % 50) / 100.0f;
            const float centre[4] = {1.0f - t, 0.55f - t, 0.0f, 0.6f - t};
            const float centreEmission[4] = {1.0f - t, 0.55f - t, 0.0f, 0.75f - t};
            const float rim[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            gl.begin(GL_TRIANGLE_FAN);
            gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, centre);
            gl.material(GL_FRONT, GL_EMISSION, centreEmission);
            gl.vertex(0.0f, 0.0f, 0.0f);
            gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rim);
            gl.material(GL_FRONT, GL_EMISSION, rim);
            gl.vertex(0.0f, 0.4f, 0.0f);
            gl.vertex(0.15f, 0.1f, 0.0f);
            gl.vertex(0.15f, -0.1f, 0.0f);
            gl.vertex(0.0f, -0.4f, 0.0f);
            gl.vertex(-0.15f, -0.1f, 0.0f);
            gl.vertex(-0.15f, 0.1f, 0.0f);
            gl.vertex(0.0f, 0.4f, 0.0f);
            gl.end();
            gl.popMatrix();
        }
        gl.depthMask(true);
        gl.disable(GL_BLEND);
        gl.flush();
    }
    state.SetItemsProcessed(state.iterations() * particles * 8);
}
BENCHMARK(BM_ParticleFans)->Arg(200)->Arg(3300)->Apply(fixedIterationsFromEnvironment);

// The cloth: 19 x 19 cells, two triangles each, a material and a normal per vertex.
void BM_ClothTriangles(benchmark::State& state) {
    NullRenderer renderer;
    webgl::FixedFunction gl(renderer, 500, 500);
    gl.enable(GL_DEPTH_TEST);
    gl.enable(GL_BLEND);
    gl.enable(GL_LIGHTING);
    gl.enable(GL_LIGHT0);
    constexpr int kSide = 20;
    const float blue[4] = {0.0f, 0.0f, 0.8f, 1.0f};
    for (auto _ : state) {
        frameStart(gl);
        gl.begin(GL_TRIANGLES);
        for (int r = 0; r + 1 < kSide; ++r) {
            for (int c = 0; c + 1 < kSide; ++c) {
                const int corners[6][2] = {{r, c}, {r + 1, c},     {r + 1, c + 1},
                                           {r, c}, {r + 1, c + 1}, {r, c + 1}};
                for (const auto& k : corners) {
                    const float x = static_cast<float>(k[1]), y = static_cast<float>(k[0]);
                    gl.material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, blue);
                    gl.normal(0.1f * std::sin(x), 0.1f * std::cos(y), 1.0f);
                    gl.vertex(x * 0.1f, -y * 0.1f, 0.0f);
                }
            }
        }
        gl.end();
        gl.flush();
    }
    state.SetItemsProcessed(state.iterations() * (kSide - 1) * (kSide - 1) * 6);
}
BENCHMARK(BM_ClothTriangles)->Apply(fixedIterationsFromEnvironment);

}  // namespace
