// The web build's GL layer for the benchmarks, on the desktop: the layer's GL entry points
// (gl_functions.cpp) are linked in place of GL and GLU, and what they collect goes to a renderer
// that draws nothing, at each glFlush (the page draws it when the frame's callback ends).

#include <benchmark/benchmark.h>

#include <GL/freeglut.h>

#include "gl_layer.h"

namespace {

struct NullRenderer : cpu_gl::Renderer {
    void draw(const cpu_gl::Batch& batch) override {
        benchmark::DoNotOptimize(batch.indices.data());
    }
    void clear(GLbitfield, const cpu_gl::Colour&, float, const cpu_gl::DrawState&) override {}
};

}  // namespace

namespace cpu_gl {

// Each benchmark's frame sets its own viewport.
FixedFunction& layer() {
    static NullRenderer renderer;
    static FixedFunction gl(renderer, 0, 0);
    return gl;
}

void batchStarted() {}

}  // namespace cpu_gl

// The fire scene asks for the next frame after drawing; the benchmark's loop gives it.
void glutPostRedisplay() {}
