#pragma once

// The fire scene: fire emitters in an empty, lit scene, flown through with a free-fly camera.

#include "camera.h"
#include "elapsed_clock.h"
#include "program_windows.h"
#include "r_emtHandler.h"
#include "vec3.h"

// The application's globals live in a namespace: a global named `time` would clash with the C
// library's time().
namespace emberfield {

// The scene's fixed figures, which the tests and benchmarks that build it take from here.
constexpr int kMaxEmitters = 16;         // slots of the emitter collection
constexpr float kEmitterStep = 0.0029f;  // simulated seconds per drawn frame

// Everything the program keeps from one callback to the next, in one value: FieldState{} is the
// state at start, and one assignment puts all of it back (the tests do, between runs). A value
// added later belongs here too.
struct FieldState {
    // Window size requested at start; viewport, aspect and overlay.
    int windowWidth = program_windows::kEmberfield.width;
    int windowHeight = program_windows::kEmberfield.height;
    int timerInterval = 1;  // camera timer period, milliseconds
    float camLookSpeed = 0.8f;
    float camMoveSpeed = 0.06f;
    Vec3 eyePos{0.0f, 2.0f, 10.0f};  // moved by the camera
    Vec3 eyeDir{0.0f, 0.0f, -1.0f};  // turned by the camera
    Vec3 eyeUp{0.0f, 1.0f, 0.0f};
    // Given each frame under an identity modelview: the light travels with the eye.
    float lightPos[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    float spotDir[3] = {0.0f, 0.0f, -1.0f};
    float spotExponent = 20.0f;
    // Where key 5 lights its fires; key 6 moves them.
    float firePositions[9][3] = {
        {-2.0f, 10.0f, 0.0f},  {-3.0f, 12.0f, -2.0f}, {-5.0f, 9.0f, 3.0f},
        {-1.0f, 11.0f, -1.0f}, {-1.5f, 12.2f, -3.0f}, {-3.6f, 9.6f, 3.7f},
        {0.0f, 10.9f, 1.4f},   {-4.0f, 11.0f, -1.8f}, {-0.6f, 9.9f, 3.1f},
    };
    r_emtHandler* MyEmtH = nullptr;
    Camera* MyCamera = nullptr;
    float fireX = 0.0f;       // x of emitter 0, moved by keys 1 and 2
    bool bigFireLit = false;  // key 3 has been used
    float frame = 0.0f;       // frames since the last frame-rate figure
    float time = 0.0f;        // the clock at the current frame, ms
    float timebase = 0.0f;    // the clock at the last figure, ms
    char s[32] = {};          // the frame-rate text
    ElapsedClock clock;       // GLUT's clock, read past its wrap
    // Kept by windowStatus(): a hidden window is neither drawn nor flown through.
    bool windowHidden = false;  // unmapped, minimised or fully covered
    bool timerStopped = false;  // the camera timer found it hidden and did not re-arm
    // The window showed again after it was hidden: the next frame drawn starts the frame-rate
    // count again, so that the time nothing was drawn never enters a figure.
    bool rateRestarts = false;
};

extern FieldState fieldState;

// The program's names for the parts of fieldState.
extern int& windowWidth;
extern int& windowHeight;
extern int& timerInterval;
extern float& camLookSpeed;
extern float& camMoveSpeed;
extern Vec3& eyePos;
extern Vec3& eyeDir;
extern Vec3& eyeUp;
extern float (&lightPos)[4];
extern float (&spotDir)[3];
extern float& spotExponent;
extern float (&firePositions)[9][3];
extern r_emtHandler*& MyEmtH;
extern Camera*& MyCamera;
extern float& fireX;
extern bool& bigFireLit;
extern float& frame;
extern float& time;
extern float& timebase;
extern char (&s)[32];

// The whole program: start-up, then GLUT's main loop. main() only calls this.
int emberfieldMain(int argc, char** argv);

void init();
void display();
void reshape(int w, int h);
void idle();
void timer(int value);
void keyboard(unsigned char key, int x, int y);
void keyboardUp(unsigned char key, int x, int y);
void special(int key, int x, int y);
void windowStatus(int state);
void printFPS(float x, float y);

}  // namespace emberfield
