#include "camera.h"

#include <cmath>
#include <cstdlib>

#include "pointer.h"

namespace {

// The steepest the view may look up or down, as the ratio of its vertical to its horizontal
// part: tan(89 degrees). Without a limit, tilting the same way keeps shrinking the horizontal
// part until it is zero in single precision; then the heading is lost (the turn would normalise
// a zero vector into NaNs) and a view along the up vector makes the look-at matrix undefined.
// One degree short of vertical is invisible to the user and leaves the horizontal part at least
// sin(1 degree) of the direction, far from rounding trouble.
constexpr float kMaxTiltRatio = 57.2899616f;

constexpr unsigned char kEscape = 27;

}  // namespace

Camera::Camera(float windowWidth, float windowHeight) : width(windowWidth), height(windowHeight) {
    setup();
}

Camera::Camera() : width(100.0f), height(100.0f) {
    setup();
}

void Camera::setup() {
    // The park point comes from the width alone, also for its vertical coordinate; it only has to
    // lie inside the window, and (512, 512) does for 1024 x 768.
    centerX = static_cast<int>(width * 0.5f);
    centerY = centerX;
    releaseMovementKeys();
    ownViewDir = Vec3(0.0f, 0.0f, -1.0f);
    ownPosition = Vec3(0.0f, 0.0f, 0.0f);
    ownUp = Vec3(0.0f, 1.0f, 0.0f);
    viewDir = &ownViewDir;
    position = &ownPosition;
    up = &ownUp;
    lookSpeed = 1.0f;
    moveSpeed = 1.0f;
    pointerMove(centerX, centerY);
}

void Camera::setViewDir(Vec3* v) {
    viewDir = v;
}
void Camera::setPosition(Vec3* v) {
    position = v;
}
void Camera::setUp(Vec3* v) {
    up = v;
}

void Camera::setViewDir(float x, float y, float z) {
    *viewDir = Vec3(x, y, z);
}
void Camera::setPosition(float x, float y, float z) {
    *position = Vec3(x, y, z);
}
void Camera::setUp(float x, float y, float z) {
    *up = Vec3(x, y, z);
}

Vec3 Camera::getViewDir() {
    return *viewDir;
}
Vec3 Camera::getPosition() {
    return *position;
}
Vec3 Camera::getUp() {
    return *up;
}

void Camera::setLookSpeed(float speed) {
    lookSpeed = speed;
}
float Camera::getLookSpeed() {
    return lookSpeed;
}
void Camera::setMoveSpeed(float speed) {
    moveSpeed = speed;
}
float Camera::getMoveSpeed() {
    return moveSpeed;
}
int Camera::getCenterX() {
    return centerX;
}
int Camera::getCenterY() {
    return centerY;
}

void Camera::keyDown(unsigned char key, int /*x*/, int /*y*/) {
    switch (key) {
        case kEscape:
            std::exit(0);
        case 'W':
        case 'w':
            moveForward = true;
            break;
        case 'S':
        case 's':
            moveBack = true;
            break;
        case 'A':
        case 'a':
            moveLeft = true;
            break;
        case 'D':
        case 'd':
            moveRight = true;
            break;
        default:
            break;
    }
}

void Camera::keyUp(unsigned char key, int /*x*/, int /*y*/) {
    switch (key) {
        case 'W':
        case 'w':
            moveForward = false;
            break;
        case 'S':
        case 's':
            moveBack = false;
            break;
        case 'A':
        case 'a':
            moveLeft = false;
            break;
        case 'D':
        case 'd':
            moveRight = false;
            break;
        default:
            break;
    }
}

void Camera::releaseMovementKeys() {
    moveForward = false;
    moveBack = false;
    moveLeft = false;
    moveRight = false;
}

void Camera::update() {
    move();
    look();
}

void Camera::move() {
    Vec3& d = *viewDir;
    Vec3& p = *position;
    const float k = moveSpeed;
    // Forward and back follow the full direction, so the eye climbs along a tilted view.
    if (moveForward) {
        Vec3 f = d;
        f.normalize();
        f.scale(k);
        p.add(f);
    }
    if (moveBack) {
        Vec3 f = d;
        f.normalize();
        f.scale(k);
        p.sub(f);
    }
    // Sideways steps stay level and use d unnormalised: shorter the steeper the view.
    if (moveLeft) {
        p.x = p.x + d.z * k;
        p.z = p.z - d.x * k;
    }
    if (moveRight) {
        p.x = p.x - d.z * k;
        p.z = p.z + d.x * k;
    }
}

void Camera::look() {
    Vec3& d = *viewDir;
    const float s = lookSpeed;
    int px = 0;
    int py = 0;
    pointerRead(&px, &py);
    // Divided by the size at construction, whatever the window has become since.
    const float fx = static_cast<float>(px - centerX) / width;
    const float fy = static_cast<float>(py - centerY) / height;

    // A view straight up or down (only a caller's setViewDir can make one) has no heading to
    // tilt from or turn about: it is left as it is.
    const float level = std::sqrt(d.x * d.x + d.z * d.z);
    if (level > 0.0f) {
        // Pointer down tilts the view down; the tilt stops one degree short of vertical.
        const float limit = level * kMaxTiltRatio;
        float tilted = d.y - fy * s;
        if (tilted > limit) {
            tilted = limit;
        } else if (tilted < -limit) {
            tilted = -limit;
        }
        d.y = tilted;

        // Not an exact rotation: a sideways offset of s * fx at right angles to the heading.
        Vec3 h(d.x, 0.0f, d.z);
        h.normalize();
        d.x = d.x - h.z * s * fx;
        d.z = d.z + h.x * s * fx;
    }
    d.normalize();
    pointerMove(centerX, centerY);
}
