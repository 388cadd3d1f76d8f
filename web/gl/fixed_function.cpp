// GL's calls on the layer's state: each checks what GL checks, then hands on to the matrix
// stacks, the lighting or primitive assembly.

#include "fixed_function.h"
#include "mipmaps.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>

namespace cpu_gl {

namespace {

// glColor is not implemented: unlit vertices take GL's first current colour.
constexpr Colour kCurrentColour{1.0f, 1.0f, 1.0f, 1.0f};

// Mesa nudges the raster position up by this much before it takes the floor for a bitmap, so a
// position that arithmetic left a hair below a whole pixel still starts on that pixel.
constexpr float kBitmapEpsilon = 0.0001f;

}  // namespace

FixedFunction::FixedFunction(Renderer& renderer, int width, int height)
    : renderer_(renderer), assembly_(renderer) {
    // The viewport's origin keeps DrawState's default of 0, 0, so setting the size alone makes it
    // cover the whole window.
    state_.viewport[2] = width;
    state_.viewport[3] = height;
    assembly_.prepare(Primitive::Triangles, state_);
}

// Serves both vertex() and rasterPos(). It cannot be const because shade() refreshes the light and
// normal matrix values it caches. The normal is not passed in: shade() uses the last one given to
// normal().
Colour FixedFunction::colourAt(const Vec4& eye) {
    return lighting_.on() ? lighting_.shade(eye, modelview_.top()) : kCurrentColour;
}

// ---- Primitives ----

void FixedFunction::begin(GLenum mode) {
    // The texture goes into a copy, so state_.texture stays null and neither clear() nor bitmap()
    // passes one on. Enabling, binding and changing textures are all ignored until end(), so the
    // choice made here holds for the whole primitive.
    DrawState state = state_;
    state.texture = texturing_ ? textures_.completeBound() : nullptr;
    assembly_.begin(mode, state);
}

void FixedFunction::end() {
    assembly_.end();
}

void FixedFunction::vertex(float x, float y, float z) {
    // Checked here so that a stray vertex costs no matrix or lighting work.
    if (!assembly_.inside()) {
        return;
    }
    // The two matrices are applied one after the other, not as one product, because the lighting
    // needs the position in eye space.
    const Vec4 eye = modelview_.top() * Vec4{x, y, z, 1.0f};
    const Vec4 clip = projection_.top() * eye;
    const Colour c = colourAt(eye);
    // The position is handed on undivided, with its w. The current texture coordinates are copied
    // in now, so texCoord() has to come before the vertex it is meant for.
    assembly_.vertex({clip.x, clip.y, clip.z, clip.w, c.r, c.g, c.b, c.a, s_, t_});
}

// Allowed inside and outside begin() and end(). The normal stays current until the next call, so
// it serves every later vertex and also the colour rasterPos() works out.
void FixedFunction::normal(float x, float y, float z) {
    lighting_.normal(x, y, z);
}

// Like the normal, these stay current until replaced, and may be set at any time.
void FixedFunction::texCoord(float s, float t) {
    s_ = s;
    t_ = t;
}

// ---- Textures ----
// A change to a texture's images or parameters, or its deletion, first draws what was collected
// with it as it was.

void FixedFunction::genTextures(GLsizei n, GLuint* names) {
    if (!assembly_.inside() && n > 0 && names != nullptr) {
        textures_.generate(n, names);
    }
}

void FixedFunction::deleteTextures(GLsizei n, const GLuint* names) {
    if (assembly_.inside() || n <= 0 || names == nullptr) {
        return;
    }
    // The collected batch refers to its texture by a bare pointer, so it must be drawn before
    // remove() takes the texture away.
    assembly_.flush();
    std::vector<std::uint64_t> removed;
    textures_.remove(n, names, &removed);
    // The renderer knows textures by Texture::id, not by GL name, so remove() reports the ids.
    // They are passed on only now, after the flush has drawn with them.
    for (const std::uint64_t id : removed) {
        renderer_.textureDeleted(id);
    }
}

// No flush is needed: binding alters no texture, and the batch keeps the pointer that begin() gave
// it.
void FixedFunction::bindTexture(GLenum target, GLuint name) {
    if (!assembly_.inside()) {
        textures_.bind(target, name);
    }
}

void FixedFunction::texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                               GLsizei height, GLint border, GLenum format, GLenum type,
                               const void* pixels) {
    if (!assembly_.inside()) {
        assembly_.flush();
        textures_.image(target, level, internalFormat, width, height, border, format, type, pixels,
                        unpackAlignment_);
    }
}

void FixedFunction::texParameter(GLenum target, GLenum pname, GLint value) {
    if (!assembly_.inside()) {
        assembly_.flush();
        textures_.parameter(target, pname, value);
    }
}

GLint FixedFunction::build2DMipmaps(GLenum target, GLint internalFormat, GLsizei width,
                                    GLsizei height, GLenum format, GLenum type,
                                    const void* pixels) {
    // The size is checked before the rest, so a call with both a bad size and a bad format reports
    // GLU_INVALID_VALUE.
    if (width < 1 || height < 1) {
        return GLU_INVALID_VALUE;
    }
    // 0 components marks a format that is not supported, which the next check turns into an error.
    const int components = format == GL_RGBA ? 4 : (format == GL_RGB ? 3 : 0);
    if (target != GL_TEXTURE_2D || components == 0 || type != GL_UNSIGNED_BYTE ||
        pixels == nullptr) {
        return GLU_INVALID_ENUM;
    }
    // The caller's rows are read with the alignment set through pixelStore(), so this has to run
    // before the alignment is changed below.
    const std::vector<TextureLevel> levels = buildMipmaps(
        width, height, components, static_cast<const std::uint8_t*>(pixels), unpackAlignment_);
    // The levels are RGBA rows without padding, whatever the caller's unpacking.
    const int alignment = unpackAlignment_;
    // Under alignment 8, for example, a level 1 texel wide and 2 high has rows of 4 bytes, but the
    // second would be looked for at byte 8, past the end of the data.
    unpackAlignment_ = 1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const TextureLevel& l = levels[i];
        texImage2D(target, static_cast<GLint>(i), internalFormat, l.width, l.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, l.rgba.data());
    }
    // Puts the caller's value back, as later texImage2D() and bitmap() calls depend on it.
    unpackAlignment_ = alignment;
    return 0;
}

// ---- Lighting ----

void FixedFunction::material(GLenum face, GLenum pname, const GLfloat* params) {
    // Not guarded by inside(): GL allows material changes between vertices, and those already
    // collected have their colours worked out.
    lighting_.material(face, pname, params);
}

void FixedFunction::light(GLenum which, GLenum pname, const GLfloat* params) {
    if (!assembly_.inside()) {
        lighting_.light(which, pname, params, modelview_.top());
    }
}

void FixedFunction::lightScalar(GLenum which, GLenum pname, GLfloat param) {
    // Only parameters with a single value get through. A colour or position would make light()
    // read four floats from the address of one.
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
    if (!assembly_.inside()) {
        lighting_.lightModel(pname, param);
    }
}

// ---- Capabilities and pixel state ----

void FixedFunction::setCap(GLenum cap, bool on) {
    if (assembly_.inside()) {
        return;
    }
    // These changes reach state_ only. A batch being collected is not touched until begin(),
    // bitmap() or clear() hands the new state on.
    switch (cap) {
        case GL_BLEND:
            state_.blend = on;
            break;
        case GL_DEPTH_TEST:
            state_.depthTest = on;
            break;
        case GL_CULL_FACE:
            state_.cullFace = on;
            break;
        case GL_TEXTURE_2D:
            // Kept apart from state_, which holds a texture pointer and no switch; begin()
            // combines the two.
            texturing_ = on;
            break;
        default:
            // Takes GL_LIGHTING, GL_NORMALIZE and the lights. The result is ignored, so a
            // capability unknown there too has no effect.
            lighting_.setCap(cap, on);
            break;
    }
}

void FixedFunction::blendFunc(GLenum src, GLenum dst) {
    if (!assembly_.inside()) {
        state_.blendSrc = src;
        state_.blendDst = dst;
    }
}

void FixedFunction::depthMask(bool on) {
    if (!assembly_.inside()) {
        state_.depthMask = on;
    }
}

void FixedFunction::depthFunc(GLenum func) {
    // GL numbers its eight comparison functions consecutively from GL_NEVER to GL_ALWAYS, so a
    // range check covers them.
    if (!assembly_.inside() && func >= GL_NEVER && func <= GL_ALWAYS) {
        state_.depthFunc = func;
    }
}

void FixedFunction::cullFace(GLenum mode) {
    if (!assembly_.inside() && (mode == GL_FRONT || mode == GL_BACK || mode == GL_FRONT_AND_BACK)) {
        state_.cullMode = mode;
    }
}

// Only smooth shading is drawn, which is GL's default and the programs' choice.
void FixedFunction::shadeModel(GLenum /*mode*/) {}

void FixedFunction::viewport(int x, int y, int width, int height) {
    // A width or height of 0 is accepted, which is why bitmap() checks for it again. The origin
    // may be negative.
    if (!assembly_.inside() && width >= 0 && height >= 0) {
        state_.viewport[0] = x;
        state_.viewport[1] = y;
        state_.viewport[2] = width;
        state_.viewport[3] = height;
    }
}

// ---- Matrices ----

MatrixStack& FixedFunction::current() {
    return projectionMode_ ? projection_ : modelview_;
}

// The lighting derives its normal matrix from the modelview alone, so a projection change leaves
// that cached matrix valid.
void FixedFunction::matrixChanged() {
    if (!projectionMode_) {
        lighting_.modelviewChanged();
    }
}

// Change receives the top matrix by reference and edits it in place. Going through here gives a
// matrix call both the inside() check and the notice to the lighting; code that writes to the top
// directly must do both itself.
template <typename Change>
void FixedFunction::changeMatrix(Change change) {
    if (!assembly_.inside()) {
        change(current().top());
        matrixChanged();
    }
}

void FixedFunction::matrixMode(GLenum mode) {
    // Any other mode, GL_TEXTURE included, leaves the current choice as it was.
    if (!assembly_.inside() && (mode == GL_MODELVIEW || mode == GL_PROJECTION)) {
        projectionMode_ = mode == GL_PROJECTION;
    }
}

void FixedFunction::pushMatrix() {
    if (!assembly_.inside()) {
        // No matrixChanged() here: a push duplicates the top matrix, so what was derived from it
        // still holds.
        current().push();
    }
}

void FixedFunction::popMatrix() {
    if (!assembly_.inside()) {
        current().pop();
        matrixChanged();
    }
}

void FixedFunction::loadIdentity() {
    changeMatrix([](Mat4& top) { top = Mat4{}; });
}

void FixedFunction::multMatrix(const Mat4& m) {
    // The new matrix goes on the right, so the call made last acts on a vertex first. After
    // translate(1, 0, 0) and scale(2, 2, 2), a vertex at x = 1 lands at 1 * 2 + 1 = 3.
    changeMatrix([&m](Mat4& top) { top = top * m; });
}

void FixedFunction::translate(float x, float y, float z) {
    changeMatrix([=](Mat4& top) { cpu_gl::translate(top, x, y, z); });
}

void FixedFunction::rotate(float degrees, float x, float y, float z) {
    multMatrix(rotation(degrees, x, y, z));
}

void FixedFunction::scale(float x, float y, float z) {
    changeMatrix([=](Mat4& top) { cpu_gl::scale(top, x, y, z); });
}

void FixedFunction::perspective(double fovy, double aspect, double zNear, double zFar) {
    multMatrix(gluPerspectiveMatrix(fovy, aspect, zNear, zFar));
}

void FixedFunction::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                           double centreZ, double upX, double upY, double upZ) {
    // The rotation is multiplied in before the translation, so a point first has the eye position
    // subtracted and is then turned. The eye itself therefore ends at the origin.
    multMatrix(gluLookAtRotation(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ));
    translate(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void FixedFunction::ortho2D(double left, double right, double bottom, double top) {
    // Near and far of -1 and 1 are those of gluOrtho2D; the z of 0 that glRasterPos2f passes lies
    // midway between them.
    multMatrix(orthoMatrix(left, right, bottom, top, -1.0, 1.0));
}

// ---- Buffers ----

void FixedFunction::clearColor(float r, float g, float b, float a) {
    if (!assembly_.inside()) {
        clearColour_ = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    }
}

void FixedFunction::clearDepth(double depth) {
    if (!assembly_.inside()) {
        clearDepth_ = clamp01(static_cast<float>(depth));
    }
}

void FixedFunction::clear(GLbitfield mask) {
    if (assembly_.inside()) {
        return;
    }
    // Without this, primitives issued before the clear would be drawn after it and stay visible.
    assembly_.flush();
    renderer_.clear(mask, clearColour_, clearDepth_, state_);
}

void FixedFunction::flush() {
    assembly_.flush();
}

// ---- Raster position and bitmaps ----

void FixedFunction::rasterPos(float x, float y, float z, float w) {
    if (assembly_.inside()) {
        return;
    }
    const Vec4 eye = modelview_.top() * Vec4{x, y, z, w};
    const Vec4 clip = projection_.top() * eye;
    // Outside the clip volume the raster position is invalid, and bitmaps draw nothing.
    raster_.valid = clip.w > 0.0f && -clip.w <= clip.x && clip.x <= clip.w && -clip.w <= clip.y &&
                    clip.y <= clip.w && -clip.w <= clip.z && clip.z <= clip.w;
    // Only the valid flag changes; the coordinates and colour of the last valid position stay and
    // can still be queried.
    if (!raster_.valid) {
        return;
    }
    const int* vp = state_.viewport;
    // Clip coordinates become window pixels. With a viewport of 0, 0, 640, 480 and clip x = 0, w =
    // 1, this gives (0 + 1) * 640 / 2 + 0 = 320. The check above has made sure that w is positive.
    raster_.x =
        (clip.x / clip.w + 1.0f) * static_cast<float>(vp[2]) / 2.0f + static_cast<float>(vp[0]);
    raster_.y =
        (clip.y / clip.w + 1.0f) * static_cast<float>(vp[3]) / 2.0f + static_cast<float>(vp[1]);
    // Maps -1..1 to 0..1, GL's initial depth range.
    raster_.z = (clip.z / clip.w + 1.0f) / 2.0f;
    raster_.w = clip.w;
    // The colour is fixed now, so a later change of material, light or normal does not affect
    // bitmaps drawn from this position.
    raster_.colour = colourAt(eye);
}

void FixedFunction::pixelStore(GLenum pname, GLint param) {
    // Other values are ignored, so the alignment is never 0 when bitmap() divides by it.
    if (pname == GL_UNPACK_ALIGNMENT && (param == 1 || param == 2 || param == 4 || param == 8)) {
        unpackAlignment_ = param;
    } else if (pname == GL_UNPACK_LSB_FIRST) {
        unpackLsbFirst_ = param != 0;
    }
}

// Set bits become pixels from floor(raster position - origin), rows bottom to top, each run of
// set pixels in a row one rectangle.
void FixedFunction::bitmap(int width, int height, float xorig, float yorig, float xmove,
                           float ymove, const GLubyte* bits) {
    // With an invalid position the move at the end is skipped as well.
    if (assembly_.inside() || !raster_.valid) {
        return;
    }
    const int* vp = state_.viewport;
    // A null or empty bitmap still reaches the move below, so a call can advance the position
    // without drawing, as for a space in a font.
    if (bits != nullptr && width > 0 && height > 0 && vp[2] > 0 && vp[3] > 0) {
        // floor and not a plain cast, which would round towards zero: -0.5 has to start at pixel
        // -1, not 0.
        const int left = static_cast<int>(std::floor(raster_.x - xorig + kBitmapEpsilon));
        const int bottom = static_cast<int>(std::floor(raster_.y - yorig + kBitmapEpsilon));
        const int rowBytes = (width + 7) / 8;
        // Rounds the row up to the unpack alignment. A width of 10 needs (10 + 7) / 8 = 2 bytes,
        // and alignment 4 makes that (2 + 3) / 4 * 4 = 4.
        const int stride = (rowBytes + unpackAlignment_ - 1) / unpackAlignment_ * unpackAlignment_;
        // Bitmap fragments are never culled: they belong to no polygon.
        DrawState pixels = state_;
        pixels.cullFace = false;
        assembly_.prepare(Primitive::Triangles, pixels);
        auto set = [this](const GLubyte* row, int c) {
            // By default the leftmost pixel is a byte's highest bit: column 10 is bit 7 - 2 = 5 of
            // byte 1. With GL_UNPACK_LSB_FIRST it is bit 2.
            const int bit = unpackLsbFirst_ ? c % 8 : 7 - c % 8;
            return (row[c / 8] >> bit & 1) != 0;
        };
        for (int r = 0; r < height; ++r) {
            const GLubyte* row = bits + r * stride;
            // The loop header does not advance c; the skip and the run below each do.
            for (int c = 0; c < width;) {
                if (!set(row, c)) {
                    ++c;
                    continue;
                }
                // c ends one past the run, so the right edge is exclusive. Bits 01110000 give
                // start = 1 and c = 4, a rectangle 3 pixels wide.
                const int start = c;
                while (c < width && set(row, c)) {
                    ++c;
                }
                assembly_.windowRect(left + start, bottom + r, left + c, bottom + r + 1, raster_.z,
                                     raster_.colour);
            }
        }
    }
    // The unrounded position is moved, so fractional advances add up across a string without
    // accumulating rounding errors.
    raster_.x += xmove;
    raster_.y += ymove;
}

// ---- State queries ----

void FixedFunction::getFloat(GLenum pname, GLfloat* params) const {
    const Colour& c = raster_.colour;
    switch (pname) {
        case GL_MODELVIEW_MATRIX:
            std::memcpy(params, modelview_.top().m, sizeof(Mat4::m));
            break;
        case GL_PROJECTION_MATRIX:
            std::memcpy(params, projection_.top().m, sizeof(Mat4::m));
            break;
        case GL_CURRENT_RASTER_POSITION: {
            // The last value is the clip-space w, while the other three are window coordinates.
            const float p[4] = {raster_.x, raster_.y, raster_.z, raster_.w};
            std::memcpy(params, p, sizeof p);
            break;
        }
        case GL_CURRENT_RASTER_COLOR: {
            const float p[4] = {c.r, c.g, c.b, c.a};
            std::memcpy(params, p, sizeof p);
            break;
        }
        default:
            break;
    }
}

void FixedFunction::getBoolean(GLenum pname, GLboolean* params) const {
    if (pname == GL_CURRENT_RASTER_POSITION_VALID) {
        *params = raster_.valid ? GL_TRUE : GL_FALSE;
    }
}

}  // namespace cpu_gl
