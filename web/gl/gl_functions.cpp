// The GL 1.1 and GLU functions the programs call, handed to the fixed-function layer: linked in
// place of GL and GLU in the web build, and into the benchmark on the desktop. gl_layer.h says
// what the build that links them supplies.
//
// Beyond the programs' own calls: glBitmap and glPixelStorei (for the bitmap font), glFlush and
// glFinish, which draw what is collected so far, glGetFloatv and glGetBooleanv for the
// matrices and the raster position, and the texture calls of the models library (models/).

#include "gl_layer.h"

#include <GL/gl.h>
#include <GL/glu.h>

using cpu_gl::batchStarted;

namespace {

cpu_gl::FixedFunction& gl() {
    return cpu_gl::layer();
}

}  // namespace

// ---- GL ----

void glBegin(GLenum mode) {
    batchStarted();
    gl().begin(mode);
}
void glEnd() {
    gl().end();
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    gl().vertex(x, y, z);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    gl().normal(x, y, z);
}
void glTexCoord2f(GLfloat s, GLfloat t) {
    gl().texCoord(s, t);
}
void glGenTextures(GLsizei n, GLuint* textures) {
    gl().genTextures(n, textures);
}
void glDeleteTextures(GLsizei n, const GLuint* textures) {
    gl().deleteTextures(n, textures);
}
void glBindTexture(GLenum target, GLuint texture) {
    gl().bindTexture(target, texture);
}
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    gl().texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
// Every value these parameters take is a whole enum.
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    gl().texParameter(target, pname, static_cast<GLint>(param));
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    gl().texParameter(target, pname, param);
}
// Textures are always drawn with GL_MODULATE, GL's initial mode and the only one asked for.
void glTexEnvf(GLenum /*target*/, GLenum /*pname*/, GLfloat /*param*/) {}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    gl().material(face, pname, params);
}
void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    gl().light(light, pname, params);
}
void glLightf(GLenum light, GLenum pname, GLfloat param) {
    gl().lightScalar(light, pname, param);
}
void glLightModeli(GLenum pname, GLint param) {
    gl().lightModel(pname, param);
}
void glBlendFunc(GLenum s, GLenum d) {
    gl().blendFunc(s, d);
}
void glDepthMask(GLboolean flag) {
    gl().depthMask(flag != GL_FALSE);
}
void glDepthFunc(GLenum func) {
    gl().depthFunc(func);
}
void glCullFace(GLenum mode) {
    gl().cullFace(mode);
}
// The canvas has one colour buffer, drawn into and shown.
void glDrawBuffer(GLenum /*mode*/) {}
void glShadeModel(GLenum mode) {
    gl().shadeModel(mode);
}
void glEnable(GLenum cap) {
    gl().setCap(cap, true);
}
void glDisable(GLenum cap) {
    gl().setCap(cap, false);
}
void glPushMatrix() {
    gl().pushMatrix();
}
void glPopMatrix() {
    gl().popMatrix();
}
void glLoadIdentity() {
    gl().loadIdentity();
}
void glMatrixMode(GLenum mode) {
    gl().matrixMode(mode);
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    gl().translate(x, y, z);
}
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    gl().rotate(a, x, y, z);
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    gl().scale(x, y, z);
}
void glClear(GLbitfield mask) {
    gl().clear(mask);
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    gl().clearColor(r, g, b, a);
}
void glClearDepth(GLclampd depth) {
    gl().clearDepth(depth);
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    gl().viewport(x, y, w, h);
}
void glRasterPos2f(GLfloat x, GLfloat y) {
    gl().rasterPos(x, y, 0.0f, 1.0f);
}
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* bitmap) {
    batchStarted();
    gl().bitmap(width, height, xorig, yorig, xmove, ymove, bitmap);
}
void glPixelStorei(GLenum pname, GLint param) {
    gl().pixelStore(pname, param);
}
void glFlush() {
    gl().flush();
}
void glFinish() {
    gl().flush();
}
void glGetFloatv(GLenum pname, GLfloat* params) {
    gl().getFloat(pname, params);
}
void glGetBooleanv(GLenum pname, GLboolean* params) {
    gl().getBoolean(pname, params);
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    gl().perspective(fovy, aspect, zNear, zFar);
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
    gl().lookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz);
}
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    return gl().build2DMipmaps(target, internalFormat, width, height, format, type, data);
}
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    gl().ortho2D(left, right, bottom, top);
}
