// The web build's GL layer for the benchmarks, on the desktop: the layer's GL entry points
// (gl_functions.cpp) are linked in place of GL and GLU, and what they collect goes to a renderer
// that draws nothing, at each glFlush (the page draws it when the frame's callback ends).

#include <benchmark/benchmark.h>

#include <memory>

#include "gl_layer.h"
#include "null_gl_layer.h"

namespace {

struct NullRenderer : cpu_gl::Renderer {
    void draw(const cpu_gl::Batch& batch) override {
        benchmark::DoNotOptimize(batch.indices.data());
    }
    void clear(GLbitfield, const cpu_gl::Colour&, float, const cpu_gl::DrawState&) override {}
};

NullRenderer renderer;
// Until a benchmark makes one for its program.
std::unique_ptr<cpu_gl::FixedFunction> context =
    std::make_unique<cpu_gl::FixedFunction>(renderer, 0, 0);

}  // namespace

void newGlContext(int width, int height) {
    context = std::make_unique<cpu_gl::FixedFunction>(renderer, width, height);
}

namespace cpu_gl {

FixedFunction& layer() {
    return *context;
}

void batchStarted() {}

}  // namespace cpu_gl
