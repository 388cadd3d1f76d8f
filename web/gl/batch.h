#pragma once

// What the fixed-function layer hands on to be drawn: batches of transformed, lit vertices with
// the GL state that turns them into pixels, and the Renderer that takes them.

#include "textures.h"
#include "vector_maths.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cpu_gl {

// A transformed vertex: clip-space position, lit colour and texture coordinates.
struct Vertex {
    float x, y, z, w;
    float r, g, b, a;
    float s, t;
};

enum class Primitive : std::uint8_t { Triangles, Lines, Points };

// The GL state that decides how a batch's primitives turn into pixels.
struct DrawState {
    bool blend = false;
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    bool depthTest = false;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    bool cullFace = false;
    GLenum cullMode = GL_BACK;
    int viewport[4] = {0, 0, 0, 0};  // x, y, width, height
    // The complete texture the colours are multiplied by (GL_MODULATE), or none. It stays as it
    // is until the batch is drawn: the layer draws what it holds before a texture changes.
    const Texture* texture = nullptr;

    bool operator==(const DrawState& o) const;
    bool operator!=(const DrawState& o) const { return !(*this == o); }
};

// Vertices and the indices of their triangles, lines or points; 16-bit indices, so a batch
// holds at most kMaxBatchVertices vertices.
struct Batch {
    static constexpr std::size_t kMaxBatchVertices = 65536;

    Primitive primitive = Primitive::Triangles;
    DrawState state;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

// Where batches go: WebGL in the browser, a recording fake in the tests, nothing in the
// benchmark.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(const Batch& batch) = 0;
    // glClear: the buffers in mask, honouring the depth mask in state.
    virtual void clear(GLbitfield mask, const Colour& colour, float depth,
                       const DrawState& state) = 0;
    // A texture (Texture::id) is gone: whatever the renderer made of it can go too.
    virtual void textureDeleted(std::uint64_t /*id*/) {}
};

}  // namespace cpu_gl
