// Primitives assembled into the batch, and the decision to hand the batch to the renderer.

#include "primitive_assembly.h"

namespace cpu_gl {

namespace {

Primitive primitiveOf(GLenum mode) {
    switch (mode) {
        case GL_POINTS:
            return Primitive::Points;
        case GL_LINES:
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            return Primitive::Lines;
        default:
            return Primitive::Triangles;
    }
}

bool validMode(GLenum mode) {
    switch (mode) {
        case GL_POINTS:
        case GL_LINES:
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
        case GL_TRIANGLES:
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN:
        case GL_QUADS:
        case GL_QUAD_STRIP:
        case GL_POLYGON:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool DrawState::operator==(const DrawState& o) const {
    return blend == o.blend && blendSrc == o.blendSrc && blendDst == o.blendDst &&
           depthTest == o.depthTest && depthFunc == o.depthFunc && depthMask == o.depthMask &&
           cullFace == o.cullFace && cullMode == o.cullMode && viewport[0] == o.viewport[0] &&
           viewport[1] == o.viewport[1] && viewport[2] == o.viewport[2] &&
           viewport[3] == o.viewport[3] && texture == o.texture;
}

PrimitiveAssembly::PrimitiveAssembly(Renderer& renderer) : renderer_(renderer) {
    // A frame of the fire scene holds a few tens of thousands of vertices: room for them from
    // the start, so drawing allocates nothing.
    batch_.vertices.reserve(Batch::kMaxBatchVertices);
    batch_.indices.reserve(3 * Batch::kMaxBatchVertices);
}

void PrimitiveAssembly::begin(GLenum mode, const DrawState& state) {
    if (inside_ || !validMode(mode)) {
        return;
    }
    prepare(primitiveOf(mode), state);
    inside_ = true;
    mode_ = mode;
    count_ = 0;
    firstVertex_ = batch_.vertices.size();
    indicesBefore_ = batch_.indices.size();
    carried_ = false;
}

void PrimitiveAssembly::end() {
    if (!inside_) {
        return;
    }
    if (mode_ == GL_LINE_LOOP && count_ >= 2) {
        line(recent_[2], first_);
    }
    // Nothing of it drawn: its vertices go too, as no other primitive refers to them.
    if (!carried_ && batch_.indices.size() == indicesBefore_) {
        batch_.vertices.resize(firstVertex_);
    }
    inside_ = false;
}

void PrimitiveAssembly::vertex(const Vertex& v) {
    if (inside_) {
        assemble(push(v));
    }
}

void PrimitiveAssembly::prepare(Primitive primitive, const DrawState& state) {
    if (!batch_.vertices.empty() && (batch_.primitive != primitive || batch_.state != state)) {
        flush();
    }
    batch_.primitive = primitive;
    batch_.state = state;
    // src * alpha + dst * (1 or 1 - alpha) is dst when alpha is 0.
    dropUnseen_ = state.blend && state.blendSrc == GL_SRC_ALPHA &&
                  (state.blendDst == GL_ONE || state.blendDst == GL_ONE_MINUS_SRC_ALPHA) &&
                  !state.depthMask;
}

std::uint16_t PrimitiveAssembly::push(const Vertex& v) {
    if (batch_.vertices.size() == Batch::kMaxBatchVertices) {
        // The primitive under way goes on in a fresh batch, with copies of the vertices it may
        // still refer to: the first (fans, loops) and the last three (strips, quads, ...).
        Vertex kept[4];
        std::uint16_t* refs[4] = {&first_, &recent_[2], &recent_[1], &recent_[0]};
        const int keep = inside_ ? (count_ < 3 ? static_cast<int>(count_) : 3) + (count_ > 0) : 0;
        for (int i = 0; i < keep; ++i) {
            kept[i] = batch_.vertices[*refs[i]];
        }
        flush();
        for (int i = 0; i < keep; ++i) {
            *refs[i] = static_cast<std::uint16_t>(batch_.vertices.size());
            batch_.vertices.push_back(kept[i]);
        }
    }
    batch_.vertices.push_back(v);
    return static_cast<std::uint16_t>(batch_.vertices.size() - 1);
}

void PrimitiveAssembly::triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    if (unseen(a) && unseen(b) && unseen(c)) {
        return;
    }
    batch_.indices.push_back(a);
    batch_.indices.push_back(b);
    batch_.indices.push_back(c);
}

void PrimitiveAssembly::line(std::uint16_t a, std::uint16_t b) {
    if (unseen(a) && unseen(b)) {
        return;
    }
    batch_.indices.push_back(a);
    batch_.indices.push_back(b);
}

// Indexes the newest vertex into the primitives of the current mode, keeping GL's vertex order
// (and so its winding) in every triangle.
void PrimitiveAssembly::assemble(std::uint16_t v) {
    const std::uint32_t k = count_;
    const std::uint16_t* r = recent_;
    switch (mode_) {
        case GL_POINTS:
            if (!unseen(v)) {
                batch_.indices.push_back(v);
            }
            break;
        case GL_LINES:
            if (k % 2 == 1) {
                line(r[2], v);
            }
            break;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            if (k >= 1) {
                line(r[2], v);
            }
            break;
        case GL_TRIANGLES:
            if (k % 3 == 2) {
                triangle(r[1], r[2], v);
            }
            break;
        case GL_TRIANGLE_STRIP:
            if (k >= 2) {
                if (k % 2 == 0) {
                    triangle(r[1], r[2], v);
                } else {
                    triangle(r[2], r[1], v);
                }
            }
            break;
        case GL_TRIANGLE_FAN:
        case GL_POLYGON:
            if (k >= 2) {
                triangle(first_, r[2], v);
            }
            break;
        case GL_QUADS:
            if (k % 4 == 3) {
                triangle(r[0], r[1], r[2]);
                triangle(r[0], r[2], v);
            }
            break;
        case GL_QUAD_STRIP:
            if (k >= 3 && k % 2 == 1) {
                triangle(r[0], r[1], v);
                triangle(r[0], v, r[2]);
            }
            break;
        default:
            break;
    }
    if (k == 0) {
        first_ = v;
    }
    recent_[0] = recent_[1];
    recent_[1] = recent_[2];
    recent_[2] = v;
    ++count_;
}

void PrimitiveAssembly::flush() {
    carried_ = carried_ || inside_;
    if (!batch_.indices.empty()) {
        renderer_.draw(batch_);
    }
    batch_.vertices.clear();
    batch_.indices.clear();
}

// A rectangle given in window coordinates, as two triangles with w = 1 that the viewport maps
// back onto exactly those pixels.
void PrimitiveAssembly::windowRect(int x0, int y0, int x1, int y1, float z, const Colour& colour) {
    if (batch_.vertices.size() + 4 > Batch::kMaxBatchVertices) {
        flush();
    }
    const int* vp = batch_.state.viewport;
    auto cx = [vp](int x) {
        return 2.0f * static_cast<float>(x - vp[0]) / static_cast<float>(vp[2]) - 1.0f;
    };
    auto cy = [vp](int y) {
        return 2.0f * static_cast<float>(y - vp[1]) / static_cast<float>(vp[3]) - 1.0f;
    };
    const float cz = 2.0f * z - 1.0f;
    const Colour& c = colour;
    const auto base = static_cast<std::uint16_t>(batch_.vertices.size());
    batch_.vertices.push_back({cx(x0), cy(y0), cz, 1.0f, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
    batch_.vertices.push_back({cx(x1), cy(y0), cz, 1.0f, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
    batch_.vertices.push_back({cx(x1), cy(y1), cz, 1.0f, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
    batch_.vertices.push_back({cx(x0), cy(y1), cz, 1.0f, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
    const auto b1 = static_cast<std::uint16_t>(base + 1);
    const auto b2 = static_cast<std::uint16_t>(base + 2);
    const auto b3 = static_cast<std::uint16_t>(base + 3);
    triangle(base, b1, b2);
    triangle(base, b2, b3);
}

}  // namespace cpu_gl
