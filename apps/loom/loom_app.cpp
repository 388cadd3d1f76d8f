// The cloth scene's application body: start-up, GL state and camera, the frame loop, the
// frame-rate line on standard output and the keyboard commands. One source for both programs:
// LOOM_PLAIN_VARIANT picks the title and the 60 degree turn here, and the linked cloth library
// carries the matching igniteOnReset (checked below).

#include "loom_app.h"
#include "program_windows.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <iostream>

#ifndef LOOM_PLAIN_VARIANT
#error "LOOM_PLAIN_VARIANT must be defined by the library target that is linked"
#endif

// The variant is chosen once for the program: linking emberloom's app with plainloom's cloth (or
// the reverse) would light a cloth that is drawn turned, or leave the burning one unlit.
static_assert(Cloth::igniteOnReset == !LOOM_PLAIN_VARIANT,
              "the cloth library's igniteOnReset must match the application's variant");

LoomState loomState;
r_emtHandler*& MyEmtH = loomState.MyEmtH;
Cloth*& MyCloth = loomState.MyCloth;

namespace {

constexpr bool kPlain = LOOM_PLAIN_VARIANT != 0;
constexpr const char* kTitle = kPlain ? "plainloom" : "emberloom";
constexpr program_windows::Size kWindow =
    kPlain ? program_windows::kPlainloom : program_windows::kEmberloom;

constexpr unsigned char kEscape = 27;

}  // namespace

int loomMain(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(kWindow.width, kWindow.height);
    glutInitWindowPosition(100, 200);
    glutCreateWindow(kTitle);
    init();
    glutKeyboardFunc(keyboard);
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutWindowStatusFunc(windowStatus);
    glutMainLoop();
    return 0;
}

void init() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // Set once for the whole run; light 0, the light model and the shade model keep GL's defaults.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 100.0);
    // The modelview starts as the identity; display only changes it between a push and a pop.
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(kEyeX, kEyeY, kEyeZ, kEyeX, kEyeY, 0.0, 0.0, 1.0, 0.0);

    MyEmtH = new r_emtHandler(Cloth::kEmitterSlots);
    MyCloth = new Cloth(MyEmtH);
}

void display() {
    printFPS();
    // Cleared before the cloth's step, which draws the springs view's lines into this frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stepScene();

    glPushMatrix();
    if (kPlain) {
        glRotatef(60.0f, 0.0f, 1.0f, 0.0f);
    }
    MyCloth->draw();
    // Puts the emitters, which the cloth places in its drawing space shrunk, back on the points.
    glScalef(Cloth::kEmitterScale, Cloth::kEmitterScale, Cloth::kEmitterScale);
    MyEmtH->r_emtH_draw(kEyeX, kEyeY, kEyeZ);
    glPopMatrix();
    glutSwapBuffers();
}

void stepScene() {
    MyCloth->update(Cloth::kFrameStep);
    MyEmtH->r_emtH_update(Cloth::kEmitterFrameStep);
}

void idle() {
    glutPostRedisplay();
}

// Nothing is drawn in a hidden window (unmapped, minimised or fully covered), so asking for frames
// would only spin: without the idle callback the toolkit sleeps until the next event.
void windowStatus(int state) {
    const bool hidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
    glutIdleFunc(hidden ? nullptr : idle);
    // Armed when the window shows rather than when it hides: a redisplay already asked for may
    // still be drawn after the window hid.
    if (loomState.windowHidden && !hidden) {
        loomState.rateRestarts = true;
    }
    loomState.windowHidden = hidden;
}

void printFPS() {
    float& frame = loomState.frame;
    float& time = loomState.time;
    float& timebase = loomState.timebase;

    frame += 1.0f;
    // Until GLUT's clock wraps, after 24.8 days, this is its reading; then it goes on counting.
    time = static_cast<float>(loomState.clock.advance(glutGet(GLUT_ELAPSED_TIME)));
    if (loomState.rateRestarts) {
        // The first frame after a pause: the next figure counts from here, as from a report.
        loomState.rateRestarts = false;
        timebase = time;
        frame = 0.0f;
        return;
    }
    if (time - timebase > 1000.0f) {
        const double rate = static_cast<double>(frame) * 1000.0 /
                            (static_cast<double>(time) - static_cast<double>(timebase));
        // Flushed at once so that whoever reads the output through a pipe sees every line.
        std::cout << rate << '\n' << std::flush;
        timebase = time;
        frame = 0.0f;
    }
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    switch (key) {
        case kEscape:
            // The scene objects are left to the process's end, as at any other exit.
            std::exit(0);
        case 'R':
        case 'r':
            // The cloth holds no emitter of its own, so deleting the collection first is safe.
            delete MyEmtH;
            delete MyCloth;
            MyEmtH = new r_emtHandler(Cloth::kEmitterSlots);
            MyCloth = new Cloth(MyEmtH);
            break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
            // Every flame of the old layout goes with its collection; the kept cloth is re-laid
            // on a new one.
            static_assert(Cloth::kLayouts == 8, "one key for each of the cloth's layouts");
            delete MyEmtH;
            MyEmtH = MyCloth->resetOnFreshCollection(key - '0');
            break;
        case 'S':
        case 's':
            MyCloth->showSprings = !MyCloth->showSprings;
            break;
        case 'W':
        case 'w':
            MyCloth->wind = !MyCloth->wind;
            break;
        case 'f':
            MyCloth->setFirePos(Cloth::kMiddleFirePos);
            break;
        case 'g':
            MyCloth->setFirePos(Cloth::kCornerFirePos);
            break;
        default:
            break;
    }
    glutPostRedisplay();
}
