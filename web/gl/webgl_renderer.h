#pragma once

// Draws the fixed-function layer's batches with WebGL 1: one shader that passes clip-space
// positions and colours through (multiplied by the batch's texture, if it has one), one vertex
// and one index buffer reused for every batch, and only the GL state that differs from the last
// batch's set again. Each texture is uploaded when first drawn and again after it changed. The one
// part of the layer that is WebGL's alone, hence its own namespace.
//
// The browser may take the context away (a driver reset, a GPU process that crashed, too many
// contexts) and give it back later with every WebGL object gone. While it is lost nothing is
// drawn; once it is back, the next batch makes the shader and the buffers again, and each
// texture is uploaded again from the layer's copy. The layer's own state (matrices, lights,
// materials, textures) lives in memory and is untouched.

#include "batch.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace webgl {

using cpu_gl::Batch;
using cpu_gl::Colour;
using cpu_gl::DrawState;

class WebGLRenderer : public cpu_gl::Renderer {
public:
    void draw(const Batch& batch) override;
    void clear(GLbitfield mask, const Colour& colour, float depth, const DrawState& state) override;
    void textureDeleted(std::uint64_t id) override;

    // The size of the current context's drawing buffer (0 x 0 without a context).
    static void drawingBufferSize(int& width, int& height);

private:
    void setUp();
    // Asks the browser to give a lost context back, and hears when it does.
    void listenForContextLoss();
    void contextLost();
    void apply(const DrawState& state);
    // Binds the texture's WebGL twin, uploading it first when it is new or changed, and tells
    // the shader whether to sample it (no texture: untextured).
    void useTexture(const cpu_gl::Texture* texture);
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

    struct Uploaded {
        unsigned name = 0;         // the WebGL texture
        std::uint64_t serial = 0;  // of the texture as last uploaded
    };
    std::map<std::uint64_t, Uploaded> textures_;  // by Texture::id
    std::uint64_t boundTexture_ = 0;              // Texture::id bound in WebGL, or 0
    bool sampling_ = false;                       // the shader multiplies by the texture
    int texturedLocation_ = -1;                   // the shader's "textured" uniform
};

}  // namespace webgl
