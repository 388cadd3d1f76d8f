// The stand-in's GLUT, apart from its GL and GLU (gl_recorder.cpp): a benchmark that drives the
// programs through a GLUT of its own links the stand-in's GL alone.

#include <GL/freeglut.h>

#include "gl_recorder.h"
#include "gl_recorder_state.h"

using glrec::record;

// ---- GLUT ----

void* glutBitmap8By13 = nullptr;

void glutInit(int* argc, char** /*argv*/) {
    // argc is read, so it must not be null. Neither it nor the argument list is changed, whereas
    // the real glutInit removes the options it recognises.
    record("glutInit", {double(*argc)});
}
void glutInitDisplayMode(unsigned int mode) {
    record("glutInitDisplayMode", {double(mode)});
}
void glutInitWindowSize(int w, int h) {
    record("glutInitWindowSize", {double(w), double(h)});
}
void glutInitWindowPosition(int x, int y) {
    record("glutInitWindowPosition", {double(x), double(y)});
}
int glutCreateWindow(const char* title) {
    // The title goes into Call::text, leaving the numeric arguments empty.
    record("glutCreateWindow", {}, title);
    // A GLUT window identifier is positive, and every call here gives the same one.
    return 1;
}
void glutSetCursor(int cursor) {
    record("glutSetCursor", {double(cursor)});
}
void glutWarpPointer(int x, int y) {
    record("glutWarpPointer", {double(x), double(y)});
}
void glutPostRedisplay() {
    // Only logged: the display callback does not run until a test invokes it.
    record("glutPostRedisplay", {});
}
void glutSwapBuffers() {
    record("glutSwapBuffers", {});
}
void glutMainLoop() {
    // Returns at once, unlike the real loop, so the code after it runs and the test can call the
    // registered callbacks itself.
    record("glutMainLoop", {});
}
int glutGet(GLenum what) {
    // Queries are logged like any other call, so they also appear in names() and in a list from
    // since().
    record("glutGet", {double(what)});
    switch (what) {
        case GLUT_ELAPSED_TIME:
            return glrec::elapsedMs;
        case GLUT_WINDOW_X:
            return glrec::windowX;
        case GLUT_WINDOW_Y:
            return glrec::windowY;
        case GLUT_WINDOW_WIDTH:
            return glrec::windowWidth;
        case GLUT_WINDOW_HEIGHT:
            return glrec::windowHeight;
        case GLUT_SCREEN_WIDTH:
            return glrec::screenWidth;
        case GLUT_SCREEN_HEIGHT:
            return glrec::screenHeight;
        default:
            return 0;
    }
}
void glutBitmapCharacter(void* font, int character) {
    // A pointer means nothing in a log of numbers, so the font becomes 8 for the 8 by 13 font and
    // 0 for another. Only the pointer is compared; the font is never read.
    record("glutBitmapCharacter", {font == GLUT_BITMAP_8_BY_13 ? 8.0 : 0.0, double(character)});
}

void glutDisplayFunc(void (*f)()) {
    record("glutDisplayFunc", {});
    // This and the functions below keep the callback even while recording is off. The latest
    // registration replaces the one before, and null removes it.
    glrec::registered.display = f;
}
void glutReshapeFunc(void (*f)(int, int)) {
    record("glutReshapeFunc", {});
    glrec::registered.reshape = f;
}
void glutIdleFunc(void (*f)()) {
    record("glutIdleFunc", {});
    glrec::registered.idle = f;
}
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) {
    record("glutKeyboardFunc", {});
    glrec::registered.keyboard = f;
}
void glutKeyboardUpFunc(void (*f)(unsigned char, int, int)) {
    record("glutKeyboardUpFunc", {});
    glrec::registered.keyboardUp = f;
}
void glutSpecialFunc(void (*f)(int, int, int)) {
    record("glutSpecialFunc", {});
    glrec::registered.special = f;
}
void glutMotionFunc(void (*f)(int, int)) {
    record("glutMotionFunc", {});
    glrec::registered.motion = f;
}
void glutPassiveMotionFunc(void (*f)(int, int)) {
    record("glutPassiveMotionFunc", {});
    glrec::registered.passiveMotion = f;
}
void glutEntryFunc(void (*f)(int)) {
    record("glutEntryFunc", {});
    glrec::registered.entry = f;
}
void glutWindowStatusFunc(void (*f)(int)) {
    record("glutWindowStatusFunc", {});
    glrec::registered.windowStatus = f;
}
// Nothing is scheduled. There is one slot, so a second timer replaces the first, and a callback
// that sets its timer again overwrites its own entry. A test fires it by calling timer with
// timerValue.
void glutTimerFunc(unsigned int ms, void (*f)(int), int value) {
    record("glutTimerFunc", {double(ms), double(value)});
    glrec::registered.timer = f;
    glrec::registered.timerMs = ms;
    glrec::registered.timerValue = value;
}
