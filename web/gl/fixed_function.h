#pragma once

// GL 1.1's fixed-function pipeline as far as these programs use it, worked on the CPU: matrix
// stacks, per-vertex lighting, the transform to clip space and primitive assembly. Lit, clip-space
// vertices collect in one indexed batch, handed to a Renderer only when something that changes
// the drawn result changes (the state in DrawState, the kind of primitive, a clear) or when the
// frame ends (flush()). Matrices, lights and materials never end a batch: their effect is already
// in the vertices.
//
// Not implemented, as the programs never need them: texturing (no texture image is ever loaded,
// and GL then draws as if texturing were off), two-sided lighting, colour material, flat shading
// (glShadeModel is accepted; polygons are always smooth), glColor (the current colour stays white).
// Calls GL rejects with an error (a state change between glBegin and glEnd, a stack overflow, a
// value out of range) are ignored, as GL ignores them.

#include "lighting.h"
#include "matrix.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace webgl {

// A transformed vertex: clip-space position and lit colour.
struct Vertex {
    float x, y, z, w;
    float r, g, b, a;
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

// Where batches go: WebGL in the browser, a recording fake in the tests.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(const Batch& batch) = 0;
    // glClear: the buffers in mask, honouring the depth mask in state.
    virtual void clear(GLbitfield mask, const Colour& colour, float depth,
                       const DrawState& state) = 0;
};

class FixedFunction {
public:
    // The window's size is GL's first viewport.
    FixedFunction(Renderer& renderer, int width, int height);

    // Primitives.
    void begin(GLenum mode);
    void end();
    void vertex(float x, float y, float z);
    void normal(float x, float y, float z);

    // Lighting.
    void material(GLenum face, GLenum pname, const GLfloat* params);
    void light(GLenum light, GLenum pname, const GLfloat* params);
    void lightScalar(GLenum light, GLenum pname, GLfloat param);
    void lightModel(GLenum pname, GLint param);

    // Pixel state.
    void enable(GLenum cap);
    void disable(GLenum cap);
    void blendFunc(GLenum src, GLenum dst);
    void depthMask(bool on);
    void depthFunc(GLenum func);
    void cullFace(GLenum mode);
    void shadeModel(GLenum mode);
    void viewport(int x, int y, int width, int height);

    // Matrices.
    void matrixMode(GLenum mode);
    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void multMatrix(const Mat4& m);
    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void scale(float x, float y, float z);
    void perspective(double fovy, double aspect, double zNear, double zFar);
    void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                double centreZ, double upX, double upY, double upZ);
    void ortho2D(double left, double right, double bottom, double top);

    // Buffers.
    void clearColor(float r, float g, float b, float a);
    void clearDepth(double depth);
    void clear(GLbitfield mask);

    // Raster position and bitmaps.
    void rasterPos(float x, float y, float z, float w);
    void pixelStore(GLenum pname, GLint param);
    void bitmap(int width, int height, float xorig, float yorig, float xmove, float ymove,
                const GLubyte* bits);

    // Hands the batch collected so far to the renderer.
    void flush();

    // For tests.
    const Batch& batch() const { return batch_; }
    const Mat4& modelview() const { return modelview_.top(); }
    const Mat4& projection() const { return projection_.top(); }
    const DrawState& state() const { return state_; }
    struct RasterPosition {
        bool valid = true;
        float x = 0.0f, y = 0.0f, z = 0.0f;  // window coordinates
        Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    };
    const RasterPosition& raster() const { return raster_; }

private:
    class MatrixStack {
    public:
        static constexpr int kDepth = 32;  // GL's modelview minimum; Mesa's for both
        const Mat4& top() const { return entries_[depth_]; }
        Mat4& top() { return entries_[depth_]; }
        void push();
        void pop();

    private:
        Mat4 entries_[kDepth];
        int depth_ = 0;
    };

    MatrixStack& current();
    void modelviewChanged();
    // Eye-space position of an object-space point, and its lit colour.
    Colour shade(const Vec4& eye);
    // Starts collecting primitives of this kind with this state, first drawing the batch so far
    // if it differs in either.
    void prepare(Primitive primitive, const DrawState& state);
    // Adds a vertex to the batch and returns its index, moving to a fresh batch when full.
    std::uint16_t push(const Vertex& v);
    void assemble(std::uint16_t index);
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    void windowQuad(int x0, int y0, int x1, int y1, float z, const Colour& colour);

    Renderer& renderer_;
    DrawState state_;
    Batch batch_;

    MatrixStack modelview_;
    MatrixStack projection_;
    bool projectionMode_ = false;  // glMatrixMode(GL_PROJECTION) rather than GL_MODELVIEW
    Mat3 normalMatrix_;
    bool normalMatrixStale_ = true;

    bool lighting_ = false;
    bool normalize_ = false;
    Light lights_[kLightCount];
    PreparedLight enabledLights_[kLightCount];  // the enabled ones, rebuilt when one changes
    int enabledLightCount_ = 0;
    bool lightsStale_ = true;
    LightModel lightModel_;
    Material material_;
    float normal_[3] = {0.0f, 0.0f, 1.0f};
    Colour colour_{1.0f, 1.0f, 1.0f, 1.0f};

    Colour clearColour_{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth_ = 1.0f;

    RasterPosition raster_;
    int unpackAlignment_ = 4;
    bool unpackLsbFirst_ = false;

    // The primitive between glBegin and glEnd.
    bool inside_ = false;
    GLenum mode_ = GL_TRIANGLES;
    std::uint32_t count_ = 0;              // its vertices so far
    std::uint16_t first_ = 0;              // batch index of its first vertex
    std::uint16_t recent_[3] = {0, 0, 0};  // batch indices of its last three vertices, newest last
};

}  // namespace webgl
