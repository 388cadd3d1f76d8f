// The fixed-function pipeline on the CPU: state, transform, lighting, assembly and batching.

#include "fixed_function.h"

#include <cmath>

namespace webgl {

namespace {

Colour colourOf(const GLfloat* p) {
    return {p[0], p[1], p[2], p[3]};
}

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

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

bool DrawState::operator==(const DrawState& o) const {
    return blend == o.blend && blendSrc == o.blendSrc && blendDst == o.blendDst &&
           depthTest == o.depthTest && depthFunc == o.depthFunc && depthMask == o.depthMask &&
           cullFace == o.cullFace && cullMode == o.cullMode && viewport[0] == o.viewport[0] &&
           viewport[1] == o.viewport[1] && viewport[2] == o.viewport[2] &&
           viewport[3] == o.viewport[3];
}

void FixedFunction::MatrixStack::push() {
    if (depth_ + 1 < kDepth) {
        entries_[depth_ + 1] = entries_[depth_];
        ++depth_;
    }
}

void FixedFunction::MatrixStack::pop() {
    if (depth_ > 0) {
        --depth_;
    }
}

FixedFunction::FixedFunction(Renderer& renderer, int width, int height) : renderer_(renderer) {
    state_.viewport[2] = width;
    state_.viewport[3] = height;
    lights_[0] = lightZero();
    batch_.state = state_;
    // A frame of the fire scene holds a few tens of thousands of vertices: room for them from
    // the start, so drawing allocates nothing.
    batch_.vertices.reserve(Batch::kMaxBatchVertices);
    batch_.indices.reserve(3 * Batch::kMaxBatchVertices);
}

// ---- Primitives ----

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

void FixedFunction::normal(float x, float y, float z) {
    normal_[0] = x;
    normal_[1] = y;
    normal_[2] = z;
}

Colour FixedFunction::shade(const Vec4& eye) {
    if (lightsStale_) {
        enabledLightCount_ = 0;
        for (const Light& l : lights_) {
            if (l.enabled) {
                enabledLights_[enabledLightCount_++] = prepareLight(l);
            }
        }
        lightsStale_ = false;
    }
    if (normalMatrixStale_) {
        normalMatrix_ = normalMatrix(modelview_.top());
        normalMatrixStale_ = false;
    }
    const float* m = normalMatrix_.m;
    float n[3] = {m[0] * normal_[0] + m[3] * normal_[1] + m[6] * normal_[2],
                  m[1] * normal_[0] + m[4] * normal_[1] + m[7] * normal_[2],
                  m[2] * normal_[0] + m[5] * normal_[1] + m[8] * normal_[2]};
    if (normalize_) {
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0f) {
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
        }
    }
    float p[3] = {eye.x, eye.y, eye.z};
    if (eye.w != 1.0f && eye.w != 0.0f) {
        p[0] /= eye.w;
        p[1] /= eye.w;
        p[2] /= eye.w;
    }
    return litColour(p, n, material_, enabledLights_, enabledLightCount_, lightModel_);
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

// ---- Lighting ----

void FixedFunction::material(GLenum face, GLenum pname, const GLfloat* params) {
    // Without two-sided lighting the back material is never used.
    if (face != GL_FRONT && face != GL_FRONT_AND_BACK) {
        return;
    }
    switch (pname) {
        case GL_AMBIENT:
            material_.ambient = colourOf(params);
            break;
        case GL_DIFFUSE:
            material_.diffuse = colourOf(params);
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            material_.ambient = colourOf(params);
            material_.diffuse = colourOf(params);
            break;
        case GL_SPECULAR:
            material_.specular = colourOf(params);
            break;
        case GL_EMISSION:
            material_.emission = colourOf(params);
            break;
        case GL_SHININESS:
            if (params[0] >= 0.0f && params[0] <= 128.0f) {
                material_.shininess = params[0];
            }
            break;
        default:
            break;
    }
}

void FixedFunction::light(GLenum which, GLenum pname, const GLfloat* params) {
    if (inside_ || which < GL_LIGHT0 || which >= GL_LIGHT0 + kLightCount) {
        return;
    }
    Light& l = lights_[which - GL_LIGHT0];
    lightsStale_ = true;
    const Mat4& m = modelview_.top();
    switch (pname) {
        case GL_AMBIENT:
            l.ambient = colourOf(params);
            break;
        case GL_DIFFUSE:
            l.diffuse = colourOf(params);
            break;
        case GL_SPECULAR:
            l.specular = colourOf(params);
            break;
        case GL_POSITION: {
            // Kept in eye space, as the modelview of this moment puts it.
            const Vec4 p = m * Vec4{params[0], params[1], params[2], params[3]};
            l.position[0] = p.x;
            l.position[1] = p.y;
            l.position[2] = p.z;
            l.position[3] = p.w;
            break;
        }
        case GL_SPOT_DIRECTION: {
            const Vec4 d = m * Vec4{params[0], params[1], params[2], 0.0f};
            l.spotDirection[0] = d.x;
            l.spotDirection[1] = d.y;
            l.spotDirection[2] = d.z;
            break;
        }
        case GL_SPOT_EXPONENT:
            if (params[0] >= 0.0f && params[0] <= 128.0f) {
                l.spotExponent = params[0];
            }
            break;
        case GL_SPOT_CUTOFF:
            if ((params[0] >= 0.0f && params[0] <= 90.0f) || params[0] == 180.0f) {
                l.spotCutoff = params[0];
            }
            break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: {
            if (!(params[0] >= 0.0f)) {
                break;
            }
            float& slot = pname == GL_CONSTANT_ATTENUATION ? l.constantAttenuation
                          : pname == GL_LINEAR_ATTENUATION ? l.linearAttenuation
                                                           : l.quadraticAttenuation;
            slot = params[0];
            break;
        }
        default:
            break;
    }
}

void FixedFunction::lightScalar(GLenum which, GLenum pname, GLfloat param) {
    switch (pname) {
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            light(which, pname, &param);
            break;
        default:
            break;
    }
}

void FixedFunction::lightModel(GLenum pname, GLint param) {
    if (!inside_ && pname == GL_LIGHT_MODEL_LOCAL_VIEWER) {
        lightModel_.localViewer = param != 0;
    }
}

// ---- Pixel state ----

void FixedFunction::enable(GLenum cap) {
    if (inside_) {
        return;
    }
    switch (cap) {
        case GL_BLEND:
            state_.blend = true;
            break;
        case GL_DEPTH_TEST:
            state_.depthTest = true;
            break;
        case GL_CULL_FACE:
            state_.cullFace = true;
            break;
        case GL_LIGHTING:
            lighting_ = true;
            break;
        case GL_NORMALIZE:
            normalize_ = true;
            break;
        default:
            if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
                lights_[cap - GL_LIGHT0].enabled = true;
                lightsStale_ = true;
            }
            break;
    }
}

void FixedFunction::disable(GLenum cap) {
    if (inside_) {
        return;
    }
    switch (cap) {
        case GL_BLEND:
            state_.blend = false;
            break;
        case GL_DEPTH_TEST:
            state_.depthTest = false;
            break;
        case GL_CULL_FACE:
            state_.cullFace = false;
            break;
        case GL_LIGHTING:
            lighting_ = false;
            break;
        case GL_NORMALIZE:
            normalize_ = false;
            break;
        default:
            if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
                lights_[cap - GL_LIGHT0].enabled = false;
                lightsStale_ = true;
            }
            break;
    }
}

void FixedFunction::blendFunc(GLenum src, GLenum dst) {
    if (!inside_) {
        state_.blendSrc = src;
        state_.blendDst = dst;
    }
}

void FixedFunction::depthMask(bool on) {
    if (!inside_) {
        state_.depthMask = on;
    }
}

void FixedFunction::depthFunc(GLenum func) {
    if (!inside_ && func >= GL_NEVER && func <= GL_ALWAYS) {
        state_.depthFunc = func;
    }
}

void FixedFunction::cullFace(GLenum mode) {
    if (!inside_ && (mode == GL_FRONT || mode == GL_BACK || mode == GL_FRONT_AND_BACK)) {
        state_.cullMode = mode;
    }
}

// Only smooth shading is drawn, which is GL's default and the programs' choice.
void FixedFunction::shadeModel(GLenum /*mode*/) {}

void FixedFunction::viewport(int x, int y, int width, int height) {
    if (!inside_ && width >= 0 && height >= 0) {
        state_.viewport[0] = x;
        state_.viewport[1] = y;
        state_.viewport[2] = width;
        state_.viewport[3] = height;
    }
}

// ---- Matrices ----

FixedFunction::MatrixStack& FixedFunction::current() {
    return projectionMode_ ? projection_ : modelview_;
}

void FixedFunction::modelviewChanged() {
    if (!projectionMode_) {
        normalMatrixStale_ = true;
    }
}

void FixedFunction::matrixMode(GLenum mode) {
    if (!inside_ && (mode == GL_MODELVIEW || mode == GL_PROJECTION)) {
        projectionMode_ = mode == GL_PROJECTION;
    }
}

void FixedFunction::pushMatrix() {
    if (!inside_) {
        current().push();
    }
}

void FixedFunction::popMatrix() {
    if (!inside_) {
        current().pop();
        modelviewChanged();
    }
}

void FixedFunction::loadIdentity() {
    if (!inside_) {
        current().top() = Mat4{};
        modelviewChanged();
    }
}

void FixedFunction::multMatrix(const Mat4& m) {
    if (!inside_) {
        Mat4& top = current().top();
        top = top * m;
        modelviewChanged();
    }
}

// Translation and scaling touch one column, or scale three, of the current matrix: only those
// are worked out (fewer operations, the same values).
void FixedFunction::translate(float x, float y, float z) {
    if (inside_) {
        return;
    }
    float* m = current().top().m;
    for (int r = 0; r < 4; ++r) {
        m[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
    modelviewChanged();
}

void FixedFunction::rotate(float degrees, float x, float y, float z) {
    multMatrix(rotation(degrees, x, y, z));
}

void FixedFunction::scale(float x, float y, float z) {
    if (inside_) {
        return;
    }
    float* m = current().top().m;
    for (int r = 0; r < 4; ++r) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
    modelviewChanged();
}

void FixedFunction::perspective(double fovy, double aspect, double zNear, double zFar) {
    multMatrix(gluPerspectiveMatrix(fovy, aspect, zNear, zFar));
}

void FixedFunction::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                           double centreZ, double upX, double upY, double upZ) {
    multMatrix(gluLookAtRotation(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ));
    translate(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void FixedFunction::ortho2D(double left, double right, double bottom, double top) {
    multMatrix(orthoMatrix(left, right, bottom, top, -1.0, 1.0));
}

// ---- Buffers ----

void FixedFunction::clearColor(float r, float g, float b, float a) {
    if (!inside_) {
        clearColour_ = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    }
}

void FixedFunction::clearDepth(double depth) {
    if (!inside_) {
        clearDepth_ = clamp01(static_cast<float>(depth));
    }
}

void FixedFunction::clear(GLbitfield mask) {
    if (inside_) {
        return;
    }
    flush();
    renderer_.clear(mask, clearColour_, clearDepth_, state_);
}

// ---- Raster position and bitmaps ----

void FixedFunction::rasterPos(float x, float y, float z, float w) {
    if (inside_) {
        return;
    }
    const Vec4 eye = modelview_.top() * Vec4{x, y, z, w};
    const Vec4 clip = projection_.top() * eye;
    // Outside the clip volume the raster position is invalid, and bitmaps draw nothing.
    raster_.valid = clip.w > 0.0f && -clip.w <= clip.x && clip.x <= clip.w && -clip.w <= clip.y &&
                    clip.y <= clip.w && -clip.w <= clip.z && clip.z <= clip.w;
    if (!raster_.valid) {
        return;
    }
    const int* vp = state_.viewport;
    raster_.x =
        (clip.x / clip.w + 1.0f) * static_cast<float>(vp[2]) / 2.0f + static_cast<float>(vp[0]);
    raster_.y =
        (clip.y / clip.w + 1.0f) * static_cast<float>(vp[3]) / 2.0f + static_cast<float>(vp[1]);
    raster_.z = (clip.z / clip.w + 1.0f) / 2.0f;
    raster_.colour = lighting_ ? shade(eye) : colour_;
}

void FixedFunction::pixelStore(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT && (param == 1 || param == 2 || param == 4 || param == 8)) {
        unpackAlignment_ = param;
    } else if (pname == GL_UNPACK_LSB_FIRST) {
        unpackLsbFirst_ = param != 0;
    }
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
