/*
 * Answers the program's GLUT calls from one global Program record, with no window system behind
 * them. start() runs the program's own main, whose GLUT calls store its callbacks and window size
 * in that record. drawFramesTo() then numbers each frame, lets FrameInputs deliver that frame's
 * events and calls the stored display callback, while display() calls the callback alone. start()
 * must come first: it creates the inputs that the keyboard, pointer, timer and clock functions
 * dereference.
 */
#include "frame_glut.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "frame_inputs.h"
#include "key_script.h"

namespace {

struct Program {
    std::unique_ptr<FrameInputs> inputs;
    void (*display)() = nullptr;
    int width = 300;  // freeglut's default window size
    int height = 300;
    long framesDrawn = 0;
};

Program program;

}  // namespace

namespace frame_glut {

void start(int (*programMain)(int, char**), const char* name, const std::string& keys,
           double msPerFrame) {
    std::vector<ScriptEvent> script;
    std::string error;
    if (!parseKeyScript(keys, &script, &error)) {
        std::fprintf(stderr, "frame_glut: key script '%s': %s\n", keys.c_str(), error.c_str());
        std::exit(1);
    }
    // A new Program drops the previous program's callbacks, inputs, size and frame count, so its
    // frames are numbered from 1 again.
    program = Program{};
    program.inputs = std::make_unique<FrameInputs>(std::move(script), msPerFrame);
    // argv needs writable characters, which a const name cannot give, so main gets a copy that
    // lives until it returns.
    std::string argument = name;
    char* argv[] = {argument.data(), nullptr};
    programMain(1, argv);
}

void drawFramesTo(long frame) {
    while (program.framesDrawn < frame) {
        // The count rises before the inputs are asked for, so the first frame is number 1. With 3
        // frames drawn, a target of 5 draws frames 4 and 5, and a target of 3 or less draws
        // nothing.
        program.inputs->startFrame(++program.framesDrawn);
        program.display();
    }
}

void display() {
    program.display();
}

}  // namespace frame_glut

void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int width, int height) {
    program.width = width;
    program.height = height;
}
void glutInitWindowPosition(int, int) {}
int glutCreateWindow(const char*) {
    return 1;
}
void glutSetCursor(int) {}
void glutMainLoop() {}

void glutDisplayFunc(void (*callback)()) {
    program.display = callback;
}
void glutReshapeFunc(void (*)(int, int)) {}
void glutIdleFunc(void (*)()) {}
void glutSpecialFunc(void (*)(int, int, int)) {}
void glutWindowStatusFunc(void (*)(int)) {}
void glutEntryFunc(void (*)(int)) {}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    program.inputs->keyboard = callback;
}
void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) {
    program.inputs->keyboardUp = callback;
}
void glutPassiveMotionFunc(void (*callback)(int, int)) {
    program.inputs->passiveMotion = callback;
}
// No button is ever held.
void glutMotionFunc(void (*)(int, int)) {}
void glutTimerFunc(unsigned int delayMs, void (*callback)(int), int value) {
    program.inputs->addTimer(delayMs, callback, value);
}

void glutWarpPointer(int x, int y) {
    program.inputs->warpPointer(x, y);
}
// Every frame is drawn: the benchmark asks for them.
void glutPostRedisplay() {}
void glutSwapBuffers() {
    glFlush();
}

int glutGet(GLenum what) {
    switch (what) {
        case GLUT_ELAPSED_TIME:
            return program.inputs->elapsedMs();
        case GLUT_WINDOW_WIDTH:
        case GLUT_SCREEN_WIDTH:
            return program.width;
        case GLUT_WINDOW_HEIGHT:
        case GLUT_SCREEN_HEIGHT:
            return program.height;
        default:
            return 0;
    }
}

// The frame-rate text's glyphs are left out: the web build's font (web/glut/) is built for the
// browser alone.
void* glutBitmap8By13 = nullptr;
void glutBitmapCharacter(void*, int) {}
