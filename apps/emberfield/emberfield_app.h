#pragma once

// The fire scene: fire emitters in an empty, lit scene, flown through with a free-fly camera.

#include "camera.h"
#include "r_emtHandler.h"
#include "vec3.h"

// The application's globals live in a namespace: a global named `time` would clash with the C
// library's time().
namespace emberfield {

// The scene's fixed figures, which the tests and benchmarks that build it take from here.
constexpr int kMaxEmitters = 16;         // slots of the emitter collection
constexpr float kEmitterStep = 0.0029f;  // simulated seconds per drawn frame

extern int windowWidth;  // window size requested at start; viewport, aspect and overlay
extern int windowHeight;
extern int timerInterval;  // camera timer period, milliseconds
extern float camLookSpeed;
extern float camMoveSpeed;
extern Vec3 eyePos;  // moved by the camera
extern Vec3 eyeDir;  // turned by the camera
extern Vec3 eyeUp;
extern float lightPos[4];  // given each frame under an identity modelview: travels with the eye
extern float spotDir[3];
extern float spotExponent;
extern float firePositions[9][3];  // where key 5 lights its fires; key 6 moves them
extern r_emtHandler* MyEmtH;
extern Camera* MyCamera;
extern float fireX;      // x of emitter 0, moved by keys 1 and 2
extern bool bigFireLit;  // key 3 has been used
extern float frame;      // frames since the last frame-rate figure
extern float time;       // elapsed milliseconds at the current frame
extern float timebase;   // elapsed milliseconds at the last figure
extern char s[32];       // the frame-rate text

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
