/*
 * Defines the GL and GLU functions so that a call draws nothing and is instead stored as a Call in
 * one log. The GL functions turn their arguments into doubles and pass them to record(), or to
 * recordVector() when they come through a pointer. Tests then take a part of the log with mark()
 * and since(), and search it with the find, count and named functions or a CallReader. The log,
 * the registered callbacks and the window, screen and clock settings are global, so reset() has to
 * run between tests that must not see each other's calls.
 */
#include "gl_recorder.h"
#include "gl_recorder_state.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace glrec {
namespace {

// mark() is an index into this list, and calls() returns the list itself. A reference to one of
// its elements may dangle once another call is logged, because push_back can move the storage.
std::vector<Call> log;
bool recording = true;

}  // namespace

// These sit outside the unnamed namespace because the GLUT half reads and writes them through
// gl_recorder_state.h.
int elapsedMs = 0;
int windowX = 0;
int windowY = 0;
int windowWidth = 0;
int windowHeight = 0;
int screenWidth = 0;
int screenHeight = 0;
Callbacks registered;

// The name is stored as a pointer, so it must outlive the log, as a string literal does; the text
// is copied. Call::args has room for 10 values and the index is not checked, so no caller may pass
// more.
void record(const char* name, std::initializer_list<double> args, const char* text) {
    if (!recording) {
        return;
    }
    Call c;
    c.name = name;
    for (double a : args) {
        c.args[static_cast<std::size_t>(c.argCount++)] = a;
    }
    if (text != nullptr) {
        c.text = text;
    }
    log.push_back(c);
}

namespace {

// Serves calls whose values come through a pointer, with a length known only at run time, which an
// initializer_list cannot hold. The two enums take args[0] and args[1], so the vector starts at
// args[2].
void recordVector(const char* name, double first, double second, const float* v, int n) {
    if (!recording) {
        return;
    }
    Call c;
    c.name = name;
    c.args[0] = first;
    c.args[1] = second;
    c.argCount = 2;
    for (int i = 0; i < n; ++i) {
        c.args[static_cast<std::size_t>(c.argCount++)] = v[i];
    }
    log.push_back(c);
}

// Tells how many floats may be read from the caller's array. Taking 4 for a single value such as
// GL_SPOT_CUTOFF would read past its end. The default covers the colours and the position, which
// have four.
int lightValueCount(GLenum pname) {
    switch (pname) {
        case GL_SPOT_DIRECTION:
            return 3;
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            return 1;
        default:
            return 4;
    }
}

}  // namespace

bool Call::is(const char* other) const {
    // Compares the characters, as equal literals in different source files need not share an
    // address.
    return std::strcmp(name, other) == 0;
}

const std::vector<Call>& calls() {
    return log;
}

void reset() {
    log.clear();
    // Recording comes back on even if the last test had turned it off. The texture name counter in
    // glGenTextures is not touched.
    recording = true;
    elapsedMs = 0;
    setWindowGeometry(0, 0, 0, 0);
    setScreenSize(0, 0);
    registered = Callbacks{};
}

void setRecording(bool on) {
    recording = on;
}

std::size_t mark() {
    return log.size();
}

// Returns a copy, which stays valid while more calls are logged. A mark equal to the log's length
// is allowed and gives an empty list.
std::vector<Call> since(std::size_t mark) {
    if (mark > log.size()) {
        throw std::out_of_range("the log was reset after the mark");
    }
    return std::vector<Call>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
}

std::vector<Call> named(const std::vector<Call>& calls, const char* name) {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.is(name)) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<Call> named(const char* name) {
    return named(log, name);
}

int count(const std::vector<Call>& calls, const char* name) {
    int n = 0;
    for (const Call& c : calls) {
        n += c.is(name) ? 1 : 0;
    }
    return n;
}

int count(const char* name) {
    return count(log, name);
}

std::vector<std::string> names(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    out.reserve(calls.size());
    for (const Call& c : calls) {
        out.emplace_back(c.name);
    }
    return out;
}

std::vector<std::string> names() {
    return names(log);
}

// A start at or past the end finds nothing and returns calls.size(), so callers can pass i + 1
// without checking it.
std::size_t find(const std::vector<Call>& calls, const char* name, std::size_t from) {
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].is(name)) {
            return i;
        }
    }
    return calls.size();
}

std::size_t findWith(const std::vector<Call>& calls, const char* name, double first,
                     std::size_t from) {
    for (std::size_t i = find(calls, name, from); i < calls.size(); i = find(calls, name, i + 1)) {
        // The comparison is exact on doubles. Enums and integers convert without loss, but a float
        // argument is only widened: a logged 0.1f matches double(0.1f), not 0.1.
        if (calls[i][0] == first) {
            return i;
        }
    }
    return calls.size();
}

std::size_t findLast(const std::vector<Call>& calls, const char* name) {
    // Runs from size() down to 1 and looks at i - 1, because an unsigned index could not go below
    // zero to end the loop.
    for (std::size_t i = calls.size(); i > 0; --i) {
        if (calls[i - 1].is(name)) {
            return i - 1;
        }
    }
    return calls.size();
}

// Calls of other names on the way are skipped for good, so checks must ask in the order of the
// log. When nothing is found it throws before next_ moves, leaving the reader where it was.
const Call& CallReader::next(const char* name) {
    const std::size_t i = find(calls_, name, next_);
    if (i == calls_.size()) {
        throw std::out_of_range(std::string("no further call of ") + name);
    }
    next_ = i + 1;
    return calls_[i];
}

void setElapsedTime(int ms) {
    elapsedMs = ms;
}

void setWindowGeometry(int x, int y, int width, int height) {
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
}

void setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

const Callbacks& callbacks() {
    return registered;
}

}  // namespace glrec

using glrec::record;

// ---- GL ----

void glBegin(GLenum mode) {
    // The braces of an initializer_list forbid narrowing, which an integer variable to double
    // counts as, hence the casts on enums and ints here and below. Floats widen and need none.
    record("glBegin", {double(mode)});
}
void glEnd() {
    record("glEnd", {});
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    record("glVertex3f", {x, y, z});
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    record("glNormal3f", {x, y, z});
}
void glTexCoord2f(GLfloat s, GLfloat t) {
    record("glTexCoord2f", {s, t});
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    // Shininess is a single float; any other parameter is read as four, so params must point to
    // that many.
    glrec::recordVector("glMaterialfv", face, pname, params, pname == GL_SHININESS ? 1 : 4);
}
void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    glrec::recordVector("glLightfv", light, pname, params, glrec::lightValueCount(pname));
}
void glLightf(GLenum light, GLenum pname, GLfloat param) {
    record("glLightf", {double(light), double(pname), param});
}
void glLightModeli(GLenum pname, GLint param) {
    record("glLightModeli", {double(pname), double(param)});
}
void glBlendFunc(GLenum s, GLenum d) {
    record("glBlendFunc", {double(s), double(d)});
}
void glDepthMask(GLboolean flag) {
    record("glDepthMask", {double(flag)});
}
void glDepthFunc(GLenum func) {
    record("glDepthFunc", {double(func)});
}
void glCullFace(GLenum mode) {
    record("glCullFace", {double(mode)});
}
void glDrawBuffer(GLenum mode) {
    record("glDrawBuffer", {double(mode)});
}
void glShadeModel(GLenum mode) {
    record("glShadeModel", {double(mode)});
}
void glEnable(GLenum cap) {
    record("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
    record("glDisable", {double(cap)});
}
void glPushMatrix() {
    record("glPushMatrix", {});
}
void glPopMatrix() {
    record("glPopMatrix", {});
}
void glLoadIdentity() {
    record("glLoadIdentity", {});
}
void glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef", {x, y, z});
}
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {a, x, y, z});
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    record("glScalef", {x, y, z});
}
// The programs never call it; the benchmarks' buffer swap does (bench/frame_glut.cpp).
void glFlush() {
    record("glFlush", {});
}
void glClear(GLbitfield mask) {
    record("glClear", {double(mask)});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
}
void glClearDepth(GLclampd depth) {
    record("glClearDepth", {depth});
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glViewport", {double(x), double(y), double(w), double(h)});
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    record("glTexParameterf", {double(target), double(pname), param});
}
void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    record("glTexEnvf", {double(target), double(pname), param});
}
void glRasterPos2f(GLfloat x, GLfloat y) {
    record("glRasterPos2f", {x, y});
}
// Texture names count up from 1 over the whole run, as a fresh context's would.
void glGenTextures(GLsizei n, GLuint* textures) {
    static GLuint next = 1;
    record("glGenTextures", {double(n)});
    // The names are handed out even while recording is off. A first call for 2 gives 1 and 2, and
    // the next call gives 3. As the counter outlives reset(), a test should compare names with
    // those it received, not with fixed numbers.
    for (GLsizei i = 0; i < n; ++i) {
        textures[i] = next++;
    }
}
void glBindTexture(GLenum target, GLuint texture) {
    record("glBindTexture", {double(target), double(texture)});
}
void glDeleteTextures(GLsizei n, const GLuint* textures) {
    // Only the first name is logged, after the count. With n at 0 the array is not read and 0
    // stands in its place.
    record("glDeleteTextures", {double(n), n > 0 ? double(textures[0]) : 0.0});
}
void glPixelStorei(GLenum pname, GLint param) {
    record("glPixelStorei", {double(pname), double(param)});
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    record("gluPerspective", {fovy, aspect, zNear, zFar});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
    record("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    record("gluOrtho2D", {left, right, bottom, top});
}
// The image's first pixel (RGBA bytes) follows the size and formats: enough to tell which row
// and which channels went first.
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    // Four bytes are read whatever the size and format say, so data must not be null and must hold
    // at least one RGBA pixel. The ten values logged fill Call::args completely.
    const auto* pixel = static_cast<const unsigned char*>(data);
    record("gluBuild2DMipmaps",
           {double(target), double(components), double(width), double(height), double(format),
            double(type), double(pixel[0]), double(pixel[1]), double(pixel[2]), double(pixel[3])});
    // Zero is GLU's code for success.
    return 0;
}
