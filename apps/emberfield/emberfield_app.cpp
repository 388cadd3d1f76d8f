// The fire scene's application layer: start-up, the frame, the frame-rate overlay and the
// number keys that light, move and fade fires. The emitters and the camera do the work; this file
// only wires them to GLUT.

#include "emberfield_app.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "pointer.h"
#include "window_focus.h"

namespace emberfield {

FieldState fieldState;
int& windowWidth = fieldState.windowWidth;
int& windowHeight = fieldState.windowHeight;
int& timerInterval = fieldState.timerInterval;
float& camLookSpeed = fieldState.camLookSpeed;
float& camMoveSpeed = fieldState.camMoveSpeed;
Vec3& eyePos = fieldState.eyePos;
Vec3& eyeDir = fieldState.eyeDir;
Vec3& eyeUp = fieldState.eyeUp;
float (&lightPos)[4] = fieldState.lightPos;
float (&spotDir)[3] = fieldState.spotDir;
float& spotExponent = fieldState.spotExponent;
float (&firePositions)[9][3] = fieldState.firePositions;
r_emtHandler*& MyEmtH = fieldState.MyEmtH;
Camera*& MyCamera = fieldState.MyCamera;
float& fireX = fieldState.fireX;
bool& bigFireLit = fieldState.bigFireLit;
float& frame = fieldState.frame;
float& time = fieldState.time;
float& timebase = fieldState.timebase;
char (&s)[32] = fieldState.s;

namespace {

// Emitter slots by order of creation: 0 and 1 at start-up, 2 to 4 from key 3, then key 5's nine.
constexpr int kBigFireSlot = 2;
constexpr int kFirstKey5Slot = 5;
constexpr int kKey5Fires = 9;

void lightBigFire() {
    if (bigFireLit) {
        return;
    }
    float centre[3] = {2.0f, 0.0f, 0.0f};
    float left[3] = {1.9f, 0.0f, 0.0f};
    float right[3] = {2.1f, 0.0f, 0.0f};
    MyEmtH->r_emtH_create(centre, 4000);
    MyEmtH->r_emtH_create(left, 1500);
    MyEmtH->r_emtH_create(right, 1500);
    bigFireLit = true;
}

void fadeBigFire() {
    // Slot 2 is empty until key 3 or key 5 has filled slots 2 to 4.
    if (MyEmtH->r_emtH_exists(kBigFireSlot)) {
        MyEmtH->r_emtH_fade(kBigFireSlot);
        MyEmtH->r_emtH_fade(kBigFireSlot + 1);
        MyEmtH->r_emtH_fade(kBigFireSlot + 2);
    }
}

void lightNineFires() {
    MyEmtH->r_emtH_fade(0);
    MyEmtH->r_emtH_fade(1);
    for (int i = 0; i < kKey5Fires; ++i) {
        MyEmtH->r_emtH_create(firePositions[i], 6000);
    }
}

// Addresses slots 5 to 13 whatever they hold; the collection ignores moves of empty slots.
void driftNineFires() {
    for (int i = 0; i < kKey5Fires; ++i) {
        firePositions[i][0] += 0.027f;
        firePositions[i][1] -= 0.07f;
        MyEmtH->r_emtH_setPos(i + kFirstKey5Slot, firePositions[i]);
    }
}

void moveFirstFire(float dx) {
    fireX = fireX + dx;
    float p[3] = {fireX, 0.0f, 0.0f};
    MyEmtH->r_emtH_setPos(0, p);
}

}  // namespace

int emberfieldMain(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("emberfield");
    glutSetCursor(GLUT_CURSOR_NONE);
    init();

    // Constructing the camera already parks the pointer.
    MyCamera = new Camera(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    MyCamera->setViewDir(&eyeDir);
    MyCamera->setPosition(&eyePos);
    MyCamera->setUp(&eyeUp);
    MyCamera->setMoveSpeed(camMoveSpeed);
    MyCamera->setLookSpeed(camLookSpeed);

    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutTimerFunc(static_cast<unsigned int>(timerInterval), timer, 0);
    glutKeyboardFunc(keyboard);
    glutKeyboardUpFunc(keyboardUp);
    glutSpecialFunc(special);
    glutWindowStatusFunc(windowStatus);
    // Whatever the platform's pointer layer needs to follow the pointer (freeglut's motion and
    // entry callbacks on X).
    pointerAttach();

    glutMainLoop();
    return 0;
}

void init() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glDrawBuffer(GL_BACK);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);

    // No texture image is ever loaded: these settings have no visible effect.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    // A cutoff of 180 makes the spot shine equally in every direction.
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDir);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, spotExponent);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);

    MyEmtH = new r_emtHandler(kMaxEmitters);
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float beside[3] = {1.0f, 0.0f, 0.0f};
    MyEmtH->r_emtH_create(origin, 8000);
    MyEmtH->r_emtH_create(beside, 600);
}

void display() {
    // One fixed step per drawn frame, whatever the frame rate.
    MyEmtH->r_emtH_update(kEmitterStep);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The start-up size, whatever the window's size now: the scene keeps its area and aspect.
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    gluPerspective(65.0, aspect, 1.0, 4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Given under the identity, the light travels with the eye.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);

    Vec3 centre = eyePos;
    centre.add(eyeDir);
    gluLookAt(eyePos.x, eyePos.y, eyePos.z, centre.x, centre.y, centre.z, eyeUp.x, eyeUp.y,
              eyeUp.z);

    printFPS(20.0f, 20.0f);

    // The particle fans face away from the viewer, so culling must be off while they are drawn.
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPushMatrix();
    glEnable(GL_BLEND);
    glNormal3f(0.0f, 0.0f, 1.0f);
    MyEmtH->r_emtH_draw(eyePos.x, eyePos.y, eyePos.z);
    glDisable(GL_BLEND);
    glPopMatrix();
    glEnable(GL_CULL_FACE);

    glutSwapBuffers();
}

// The viewport and projection keep the start-up size, so there is nothing to do here.
void reshape(int /*w*/, int /*h*/) {}

void idle() {
    glutPostRedisplay();
}

void timer(int /*value*/) {
    // Ticking every millisecond would keep a hidden program awake for nothing: the timer stops,
    // and windowStatus() starts it again when the window shows.
    if (fieldState.windowHidden) {
        fieldState.timerStopped = true;
        return;
    }
    // A movement key released while another window had the keyboard is never reported here: the
    // camera would fly on until the key was pressed again.
    if (!windowHasKeyboardFocus()) {
        MyCamera->releaseMovementKeys();
    }
    MyCamera->update();
    glutTimerFunc(static_cast<unsigned int>(timerInterval), timer, 0);
}

void keyboard(unsigned char key, int x, int y) {
    // The camera sees every key first; Esc ends the program there.
    MyCamera->keyDown(key, x, y);
    switch (key) {
        case '0':
            MyEmtH->r_emtH_invWind();
            break;
        case '1':
            moveFirstFire(-0.1f);
            break;
        case '2':
            moveFirstFire(0.1f);
            break;
        case '3':
            lightBigFire();
            break;
        case '4':
            fadeBigFire();
            break;
        case '5':
            lightNineFires();
            break;
        case '6':
            driftNineFires();
            break;
        default:
            break;
    }
}

void keyboardUp(unsigned char key, int x, int y) {
    MyCamera->keyUp(key, x, y);
}

void special(int /*key*/, int /*x*/, int /*y*/) {}

// A hidden window (unmapped, minimised or fully covered) gets no key releases either, and shows
// nothing: without the idle callback and the camera timer the toolkit sleeps until the next event
// instead of asking for frames it does not draw. The frame rate is counted again from the first
// frame drawn after.
void windowStatus(int state) {
    const bool hidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
    // Armed when the window shows rather than when it hides: a redisplay already asked for may
    // still be drawn after the window hid.
    if (fieldState.windowHidden && !hidden) {
        fieldState.rateRestarts = true;
    }
    fieldState.windowHidden = hidden;
    if (hidden) {
        MyCamera->releaseMovementKeys();
        glutIdleFunc(nullptr);
        return;
    }
    glutIdleFunc(idle);
    if (fieldState.timerStopped) {
        fieldState.timerStopped = false;
        glutTimerFunc(static_cast<unsigned int>(timerInterval), timer, 0);
    }
}

void printFPS(float x, float y) {
    glDisable(GL_BLEND);
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);

    frame += 1.0f;
    // Until GLUT's clock wraps, after 24.8 days, this is its reading; then it goes on counting.
    time = static_cast<float>(fieldState.clock.advance(glutGet(GLUT_ELAPSED_TIME)));
    if (fieldState.rateRestarts) {
        // The first frame after a pause: the next figure counts from here, as from a figure. The
        // text shown keeps the figure from before the pause until then.
        fieldState.rateRestarts = false;
        timebase = time;
        frame = 0.0f;
    } else if (time - timebase > 1000.0f) {
        // snprintf truncates an absurd figure rather than writing past the buffer.
        std::snprintf(s, sizeof s, "FPS:%4.2f",
                      static_cast<double>(frame * 1000.0f / (time - timebase)));
        timebase = time;
        frame = 0.0f;
    }

    // Pixel coordinates with y running down from the top of the viewport.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, windowWidth, 0.0, windowHeight);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-windowHeight), 0.0f);
    glMatrixMode(GL_MODELVIEW);

    glRasterPos2f(x, y);
    for (const char* c = s; *c != '\0'; ++c) {
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace emberfield
