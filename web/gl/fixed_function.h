#pragma once

// GL 1.1's fixed-function pipeline as far as these programs use it, worked on the CPU: one call
// here for each GL and GLU call (gl_functions.cpp maps them), over the matrix stacks
// (matrix.h), per-vertex lighting (lighting.h) and primitive assembly into batches
// (primitive_assembly.h), which a Renderer draws. Matrices, lights and materials never end a
// batch: their effect is already in the vertices.
//
// Textures (textures.h) are 2D, RGB or RGBA, drawn with GL_MODULATE, GL's initial texture
// environment and the one the programs and the models library set; other environment modes are
// not implemented, nor is the texture matrix (always the identity). Bitmaps are never textured.
// Not implemented, as the programs never need them: two-sided lighting, colour material, flat
// shading (glShadeModel is accepted; polygons are always smooth), glColor (the current colour
// stays white).
// Calls GL rejects with an error (a state change between glBegin and glEnd, a stack overflow, a
// value out of range) are ignored, as GL ignores them.

#include "batch.h"
#include "lighting.h"
#include "matrix.h"
#include "primitive_assembly.h"

#include <GL/gl.h>

namespace cpu_gl {

class FixedFunction {
public:
    // The window's size is GL's first viewport.
    FixedFunction(Renderer& renderer, int width, int height);

    // Primitives.
    void begin(GLenum mode);
    void end();
    void vertex(float x, float y, float z);
    void normal(float x, float y, float z);
    void texCoord(float s, float t);

    // Textures.
    void genTextures(GLsizei n, GLuint* names);
    void deleteTextures(GLsizei n, const GLuint* names);
    void bindTexture(GLenum target, GLuint name);
    void texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels);
    void texParameter(GLenum target, GLenum pname, GLint value);
    // gluBuild2DMipmaps (mipmaps.h): 0, or GLU's error code.
    GLint build2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, const void* pixels);

    // Lighting.
    void material(GLenum face, GLenum pname, const GLfloat* params);
    void light(GLenum light, GLenum pname, const GLfloat* params);
    void lightScalar(GLenum light, GLenum pname, GLfloat param);
    void lightModel(GLenum pname, GLint param);

    // Capabilities (glEnable, glDisable) and pixel state.
    void setCap(GLenum cap, bool on);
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

    // glGetFloatv and glGetBooleanv for the matrices (GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX)
    // and the raster position (GL_CURRENT_RASTER_POSITION, _COLOR, _POSITION_VALID); any other
    // name leaves params as they are.
    void getFloat(GLenum pname, GLfloat* params) const;
    void getBoolean(GLenum pname, GLboolean* params) const;

    // Hands the batch collected so far to the renderer.
    void flush();

private:
    MatrixStack& current();
    void matrixChanged();
    // Applies change to the current matrix, outside glBegin and glEnd.
    template <typename Change>
    void changeMatrix(Change change);
    // The colour of a vertex at eye-space position eye.
    Colour colourAt(const Vec4& eye);

    struct RasterPosition {
        bool valid = true;
        float x = 0.0f, y = 0.0f, z = 0.0f;  // window coordinates
        float w = 1.0f;                      // clip w
        Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    };

    Renderer& renderer_;
    DrawState state_;
    PrimitiveAssembly assembly_;
    Lighting lighting_;
    Textures textures_;
    bool texturing_ = false;  // GL_TEXTURE_2D
    float s_ = 0.0f;          // the current texture coordinates
    float t_ = 0.0f;

    MatrixStack modelview_;
    MatrixStack projection_;
    bool projectionMode_ = false;  // glMatrixMode(GL_PROJECTION) rather than GL_MODELVIEW

    Colour clearColour_{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth_ = 1.0f;

    RasterPosition raster_;
    int unpackAlignment_ = 4;
    bool unpackLsbFirst_ = false;
};

}  // namespace cpu_gl
