// LD_PRELOAD library that writes what a GLUT program draws at one frame as an OBJ model with its
// MTL (scripts/record.sh with an .obj output), preloaded after the frame recorder, which drives
// the frames and ends the program after the last. It passes every call on unchanged and keeps
// the frame's GL_TRIANGLES batches (models/triangle_capture.h): for the cloth programs, the
// cloth as drawn, in its own coordinates, before the view and plainloom's turn.
//
// Settings, from the environment (record.sh sets them):
//   RECORDER_MODEL         the OBJ to write; its MTL goes beside it
//   RECORDER_MODEL_FRAME   the frame to take, counted as the frame recorder counts (from 1)

#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "obj_writer.h"
#include "triangle_capture.h"
#include "recorder_preload.h"

namespace {

models::TriangleCapture capture;
std::string modelPath;
long modelFrame = 0;
long frame = 1;  // the frame being drawn

using recorder_preload::fail;
using recorder_preload::real;

bool capturing() {
    return frame == modelFrame;
}

__attribute__((constructor)) void loadSettings() {
    const char* path = std::getenv("RECORDER_MODEL");
    const char* frameText = std::getenv("RECORDER_MODEL_FRAME");
    if (path == nullptr || *path == '\0' || frameText == nullptr) {
        fail("RECORDER_MODEL and RECORDER_MODEL_FRAME must be set");
    }
    modelPath = path;
    char* end = nullptr;
    modelFrame = std::strtol(frameText, &end, 10);
    if (*frameText == '\0' || *end != '\0' || modelFrame < 1) {
        fail("RECORDER_MODEL_FRAME must be a whole number from 1");
    }
}

}  // namespace

extern "C" {

void glBegin(GLenum mode) {
    if (capturing()) {
        capture.begin(mode);
    }
    static const auto next = real<void (*)(GLenum)>("glBegin");
    next(mode);
}

void glEnd() {
    if (capturing()) {
        capture.end();
    }
    static const auto next = real<void (*)()>("glEnd");
    next();
}

void glMaterialfv(GLenum face, GLenum parameter, const GLfloat* values) {
    if (capturing()) {
        capture.material(face, parameter, values);
    }
    static const auto next = real<void (*)(GLenum, GLenum, const GLfloat*)>("glMaterialfv");
    next(face, parameter, values);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    if (capturing()) {
        capture.normal(x, y, z);
    }
    static const auto next = real<void (*)(GLfloat, GLfloat, GLfloat)>("glNormal3f");
    next(x, y, z);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    if (capturing()) {
        capture.texCoord(s, t);
    }
    static const auto next = real<void (*)(GLfloat, GLfloat)>("glTexCoord2f");
    next(s, t);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (capturing()) {
        capture.vertex(x, y, z);
    }
    static const auto next = real<void (*)(GLfloat, GLfloat, GLfloat)>("glVertex3f");
    next(x, y, z);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    if (capturing()) {
        std::string error;
        if (!models::writeModel(capture.model("cloth"), modelPath, &error)) {
            fail(error);
        }
    }
    ++frame;
    static const auto next = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    next(display, drawable);
}

}  // extern "C"
