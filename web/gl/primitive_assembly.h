#pragma once

// Primitive assembly: the vertices between glBegin and glEnd indexed into triangles, lines or
// points of one batch, which goes to the renderer only when something that changes the drawn
// result changes (the DrawState, the kind of primitive) or when it is flushed.
//
// A primitive that cannot change a pixel is left out, with the vertices only it used: one whose
// every vertex has alpha 0, blended so that a fragment of alpha 0 adds nothing and keeps what is
// there, with depth writes off. The fire's smoke fades to alpha 0 well before it dies, and
// software WebGL would otherwise spend a frame's time filling its invisible fans.

#include "batch.h"

#include <GL/gl.h>

#include <cstdint>

namespace cpu_gl {

class PrimitiveAssembly {
public:
    explicit PrimitiveAssembly(Renderer& renderer);

    // glBegin; an unknown mode, or a begin inside a begin, starts nothing.
    void begin(GLenum mode, const DrawState& state);
    void end();
    // Between begin and end.
    bool inside() const { return inside_; }
    void vertex(const Vertex& v);

    // Starts collecting primitives of this kind with this state, first drawing the batch so far
    // if it differs in either.
    void prepare(Primitive primitive, const DrawState& state);
    // A rectangle of whole pixels in window coordinates, into the triangles that prepare()
    // started.
    void windowRect(int x0, int y0, int x1, int y1, float z, const Colour& colour);
    // Hands the batch collected so far to the renderer.
    void flush();

private:
    // Adds a vertex to the batch and returns its index, moving to a fresh batch when full.
    std::uint16_t push(const Vertex& v);
    void assemble(std::uint16_t index);
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    void line(std::uint16_t a, std::uint16_t b);
    // Whether the vertex, under the batch's state, adds nothing to any pixel it covers.
    bool unseen(std::uint16_t v) const { return dropUnseen_ && batch_.vertices[v].a == 0.0f; }

    Renderer& renderer_;
    Batch batch_;
    // The batch's state blends a fragment of alpha 0 into no change and writes no depth.
    bool dropUnseen_ = false;

    // The primitive between glBegin and glEnd.
    bool inside_ = false;
    GLenum mode_ = GL_TRIANGLES;
    std::uint32_t count_ = 0;              // its vertices so far
    std::uint16_t first_ = 0;              // batch index of its first vertex
    std::uint16_t recent_[3] = {0, 0, 0};  // batch indices of its last three vertices, newest last
    std::size_t firstVertex_ = 0;          // batch size at its glBegin: its vertices follow
    std::size_t indicesBefore_ = 0;        // batch indices before it
    bool carried_ = false;                 // it went on in a fresh batch
};

}  // namespace cpu_gl
