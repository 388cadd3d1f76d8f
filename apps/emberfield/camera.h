#pragma once

#include "vec3.h"

// A free-fly camera: W, A, S, D move the eye and the mouse turns the view. It does not own the
// view: it is bound to the caller's eye position, view direction and up vector and changes the
// first two in place on every update().
class Camera {
public:
    Vec3* viewDir;    // direction of view; unit length after every look()
    Vec3* position;   // the eye, world space
    Vec3* up;         // never changed by the camera
    float lookSpeed;  // turn per unit of normalised pointer offset
    float moveSpeed;  // distance per update for each held movement key
    float width;      // window width at construction, pixels; divides the horizontal offset
    float height;     // window height at construction, pixels; divides the vertical offset
    int centerX;      // park point of the pointer, pointer coordinates
    int centerY;
    bool moveForward;  // W held
    bool moveBack;     // S held
    bool moveLeft;     // A held
    bool moveRight;    // D held

    Camera(float windowWidth, float windowHeight);
    Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void setup();

    void setViewDir(Vec3* v);
    void setPosition(Vec3* v);
    void setUp(Vec3* v);
    void setViewDir(float x, float y, float z);
    void setPosition(float x, float y, float z);
    void setUp(float x, float y, float z);
    Vec3 getViewDir();
    Vec3 getPosition();
    Vec3 getUp();
    void setLookSpeed(float speed);
    float getLookSpeed();
    void setMoveSpeed(float speed);
    float getMoveSpeed();
    int getCenterX();
    int getCenterY();

    void keyDown(unsigned char key, int x, int y);
    void keyUp(unsigned char key, int x, int y);
    // Lets go of W, A, S and D at once: their releases will not be reported, because the window
    // lost the keyboard or was hidden while they were held.
    void releaseMovementKeys();

    // One tick: move(), then look().
    void update();
    // W, A, S, D: forward and back along the full view, sideways level.
    void move();
    // The pointer's offset from the park point tilts and turns the view, then the pointer is
    // parked again. The tilt stops one degree short of straight up or down.
    void look();

private:
    // The vectors the camera points at until it is bound to the caller's.
    Vec3 ownViewDir;
    Vec3 ownPosition;
    Vec3 ownUp;
};
