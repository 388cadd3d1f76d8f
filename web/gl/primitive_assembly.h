#pragma once

// Primitive assembly: the vertices between glBegin and glEnd indexed into triangles, lines or
// points of one batch, which goes to the renderer only when something that changes the drawn
// result changes (the DrawState, the kind of primitive) or when it is flushed.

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

    Renderer& renderer_;
    Batch batch_;

    // The primitive between glBegin and glEnd.
    bool inside_ = false;
    GLenum mode_ = GL_TRIANGLES;
    std::uint32_t count_ = 0;              // its vertices so far
    std::uint16_t first_ = 0;              // batch index of its first vertex
    std::uint16_t recent_[3] = {0, 0, 0};  // batch indices of its last three vertices, newest last
};

}  // namespace cpu_gl
