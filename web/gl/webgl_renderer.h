#pragma once

// Draws the fixed-function layer's batches with WebGL 1: one shader that passes clip-space
// positions and colours through, one vertex and one index buffer reused for every batch, and
// only the GL state that differs from the last batch's set again. The one part of the layer that
// is WebGL's alone, hence its own namespace.
//
// The browser may take the context away (a driver reset, a GPU process that crashed, too many
// contexts) and give it back later with every WebGL object gone. While it is lost nothing is
// drawn; once it is back, the next batch makes the shader and the buffers again. The layer's own
// state (matrices, lights, materials) lives in memory and is untouched.

#include "batch.h"

#include <cstddef>

namespace webgl {

using cpu_gl::Batch;
using cpu_gl::Colour;
using cpu_gl::DrawState;

class WebGLRenderer : public cpu_gl::Renderer {
public:
    void draw(const Batch& batch) override;
    void clear(GLbitfield mask, const Colour& colour, float depth, const DrawState& state) override;

    // The size of the current context's drawing buffer (0 x 0 without a context).
    static void drawingBufferSize(int& width, int& height);

private:
    void setUp();
    // Asks the browser to give a lost context back, and hears when it does.
    void listenForContextLoss();
    void contextLost();
    void apply(const DrawState& state);
    // Uploads size bytes into buffer, growing it (never shrinking) when too small.
    static void upload(GLenum target, std::size_t& capacity, const void* data, std::size_t size);

    bool ready_ = false;      // the shader, the buffers and the state below are in place
    bool lost_ = false;       // the context is lost; nothing can be drawn
    bool listening_ = false;  // for the loss and the return of the context
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;  // bytes
    std::size_t indexCapacity_ = 0;   // bytes
    DrawState applied_;               // WebGL's state as last set here
    Colour clearColour_{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth_ = 1.0f;
};

}  // namespace webgl
