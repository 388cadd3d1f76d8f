// The drawing half of the fixed-function layer: primitives assembled into the batch, bitmaps
// turned into pixel rectangles, and the decision to hand the batch to the renderer.

#include "fixed_function.h"

#include <cmath>

namespace webgl {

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

// Mesa nudges the raster position up by this much before it takes the floor for a bitmap, so a
// position that arithmetic left a hair below a whole pixel still starts on that pixel.
constexpr float kBitmapEpsilon = 0.0001f;

}  // namespace

void FixedFunction::begin(GLenum mode) {
    if (inside_ || !validMode(mode)) {
        return;
    }
    prepare(primitiveOf(mode), state_);
    inside_ = true;
    mode_ = mode;
    count_ = 0;
}

void FixedFunction::end() {
    if (!inside_) {
        return;
    }
    if (mode_ == GL_LINE_LOOP && count_ >= 2) {
        batch_.indices.push_back(recent_[2]);
        batch_.indices.push_back(first_);
    }
    inside_ = false;
}

void FixedFunction::vertex(float x, float y, float z) {
    if (!inside_) {
        return;
    }
    const Vec4 eye = modelview_.top() * Vec4{x, y, z, 1.0f};
    const Vec4 clip = projection_.top() * eye;
    const Colour c = lighting_ ? shade(eye) : colour_;
    assemble(push({clip.x, clip.y, clip.z, clip.w, c.r, c.g, c.b, c.a}));
}

void FixedFunction::prepare(Primitive primitive, const DrawState& state) {
    if (!batch_.vertices.empty() && (batch_.primitive != primitive || batch_.state != state)) {
        flush();
    }
    batch_.primitive = primitive;
    batch_.state = state;
}

std::uint16_t FixedFunction::push(const Vertex& v) {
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

void FixedFunction::triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    batch_.indices.push_back(a);
    batch_.indices.push_back(b);
    batch_.indices.push_back(c);
}

// Indexes the newest vertex into the primitives of the current mode, keeping GL's vertex order
// (and so its winding) in every triangle.
void FixedFunction::assemble(std::uint16_t v) {
    const std::uint32_t k = count_;
    const std::uint16_t* r = recent_;
    switch (mode_) {
        case GL_POINTS:
            batch_.indices.push_back(v);
            break;
        case GL_LINES:
            if (k % 2 == 1) {
                batch_.indices.push_back(r[2]);
                batch_.indices.push_back(v);
            }
            break;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            if (k >= 1) {
                batch_.indices.push_back(r[2]);
                batch_.indices.push_back(v);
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

void FixedFunction::flush() {
    if (!batch_.indices.empty()) {
        renderer_.draw(batch_);
    }
    batch_.vertices.clear();
    batch_.indices.clear();
}

void FixedFunction::bitmap(int width, int height, float xorig, float yorig, float xmove,
                           float ymove, const GLubyte* bits) {
    if (inside_ || !raster_.valid) {
        return;
    }
    const int* vp = state_.viewport;
    if (bits != nullptr && width > 0 && height > 0 && vp[2] > 0 && vp[3] > 0) {
        const int left = static_cast<int>(std::floor(raster_.x - xorig + kBitmapEpsilon));
        const int bottom = static_cast<int>(std::floor(raster_.y - yorig + kBitmapEpsilon));
        const int rowBytes = (width + 7) / 8;
        const int stride = (rowBytes + unpackAlignment_ - 1) / unpackAlignment_ * unpackAlignment_;
        // Bitmap fragments are never culled: they belong to no polygon.
        DrawState pixels = state_;
        pixels.cullFace = false;
        prepare(Primitive::Triangles, pixels);
        auto set = [this](const GLubyte* row, int c) {
            const int bit = unpackLsbFirst_ ? c % 8 : 7 - c % 8;
            return (row[c / 8] >> bit & 1) != 0;
        };
        // Rows run bottom to top; each run of set pixels in a row becomes one rectangle.
        for (int r = 0; r < height; ++r) {
            const GLubyte* row = bits + r * stride;
            for (int c = 0; c < width;) {
                if (!set(row, c)) {
                    ++c;
                    continue;
                }
                const int start = c;
                while (c < width && set(row, c)) {
                    ++c;
                }
                windowQuad(left + start, bottom + r, left + c, bottom + r + 1, raster_.z,
                           raster_.colour);
            }
        }
    }
    raster_.x += xmove;
    raster_.y += ymove;
}

// A rectangle given in window coordinates, as two triangles with w = 1 that the viewport maps
// back onto exactly those pixels.
void FixedFunction::windowQuad(int x0, int y0, int x1, int y1, float z, const Colour& colour) {
    if (batch_.vertices.size() + 4 > Batch::kMaxBatchVertices) {
        flush();
    }
    const int* vp = state_.viewport;
    auto cx = [vp](int x) {
        return 2.0f * static_cast<float>(x - vp[0]) / static_cast<float>(vp[2]) - 1.0f;
    };
    auto cy = [vp](int y) {
        return 2.0f * static_cast<float>(y - vp[1]) / static_cast<float>(vp[3]) - 1.0f;
    };
    const float cz = 2.0f * z - 1.0f;
    const Colour& c = colour;
    const auto base = static_cast<std::uint16_t>(batch_.vertices.size());
    batch_.vertices.push_back({cx(x0), cy(y0), cz, 1.0f, c.r, c.g, c.b, c.a});
    batch_.vertices.push_back({cx(x1), cy(y0), cz, 1.0f, c.r, c.g, c.b, c.a});
    batch_.vertices.push_back({cx(x1), cy(y1), cz, 1.0f, c.r, c.g, c.b, c.a});
    batch_.vertices.push_back({cx(x0), cy(y1), cz, 1.0f, c.r, c.g, c.b, c.a});
    const auto b1 = static_cast<std::uint16_t>(base + 1);
    const auto b2 = static_cast<std::uint16_t>(base + 2);
    const auto b3 = static_cast<std::uint16_t>(base + 3);
    triangle(base, b1, b2);
    triangle(base, b2, b3);
}

}  // namespace webgl
