// The web twin of the desktop's model recorder (tools/recorder/model_capture_hooks.cpp): it
// keeps the GL_TRIANGLES batches of the frame being drawn (models/triangle_capture.h), and the
// page's Export model button (web/site/export_model.js) asks for them as an OBJ and its MTL, the
// same text record.sh writes for that frame. Each function below is linked in place of the GL
// function the program calls (--wrap) and hands the call on unchanged.
//
// A frame starts where the program clears its colour buffer, which the cloth programs do once at
// the start of each display callback. Between two callbacks the capture holds the whole of the
// last frame drawn, the one on screen: the button's click, a task of its own, comes between them.
// Frames are counted from 1, as the frame-exact mode and record.sh count them.

#include <GL/gl.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "obj_writer.h"
#include "triangle_capture.h"

extern "C" {
void __real_glClear(GLbitfield mask);
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glMaterialfv(GLenum face, GLenum parameter, const GLfloat* values);
void __real_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glTexCoord2f(GLfloat s, GLfloat t);
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
}

namespace {

models::TriangleCapture capture;
long frame = 0;  // the frame drawn last, or being drawn

// The page's side: the program's name, and where the model goes (Module.onModelExport).
// clang-format off
EM_JS(char*, exportedProgram, (), { return allocateUTF8(document.body.dataset.program || 'model'); });
EM_JS(void, exportedModel, (long frame, int triangles, const char* name, const char* obj,
                        const char* mtl, const char* error), {
    Module['onModelExport']({frame: frame, triangles: triangles, name: UTF8ToString(name),
                             obj: UTF8ToString(obj), mtl: UTF8ToString(mtl),
                             error: UTF8ToString(error)});
});
// clang-format on

}  // namespace

extern "C" {

// The frame on screen as a model, handed to Module.onModelExport: { frame, triangles, name (the
// OBJ's name without its extension, PROGRAM-frame-N), obj, mtl (empty when the model has no
// material, as for a frame with no triangle), error (why no model could be written, or empty) }.
EMSCRIPTEN_KEEPALIVE void emberModelExport() {
    char* program = exportedProgram();
    const std::string name = std::string(program) + "-frame-" + std::to_string(frame);
    std::free(program);
    const models::Model model = capture.model("cloth");
    const std::string error = models::whyNotWritable(model);
    const bool writable = error.empty();
    const std::string obj = writable ? models::objText(model, name + ".mtl") : "";
    const std::string mtl = writable && !model.materials.empty() ? models::mtlText(model) : "";
    exportedModel(frame, static_cast<int>(model.triangleCount()), name.c_str(), obj.c_str(),
                  mtl.c_str(), error.c_str());
}

void __wrap_glClear(GLbitfield mask) {
    if ((mask & GL_COLOR_BUFFER_BIT) != 0) {
        capture.clear();
        ++frame;
    }
    __real_glClear(mask);
}

void __wrap_glBegin(GLenum mode) {
    capture.begin(mode);
    __real_glBegin(mode);
}

void __wrap_glEnd() {
    capture.end();
    __real_glEnd();
}

void __wrap_glMaterialfv(GLenum face, GLenum parameter, const GLfloat* values) {
    capture.material(face, parameter, values);
    __real_glMaterialfv(face, parameter, values);
}

void __wrap_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    capture.normal(x, y, z);
    __real_glNormal3f(x, y, z);
}

void __wrap_glTexCoord2f(GLfloat s, GLfloat t) {
    capture.texCoord(s, t);
    __real_glTexCoord2f(s, t);
}

void __wrap_glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    capture.vertex(x, y, z);
    __real_glVertex3f(x, y, z);
}

}  // extern "C"
