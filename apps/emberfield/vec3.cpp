/*
 * Arithmetic overwrites the object it is called on, so a caller that still needs the old value
 * copies it first.
 */
#include "vec3.h"

#include <cmath>

Vec3::Vec3() : x(0.0f), y(0.0f), z(0.0f) {}

Vec3::Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

float Vec3::getX() {
    return x;
}
float Vec3::getY() {
    return y;
}
float Vec3::getZ() {
    return z;
}
void Vec3::setX(float value) {
    x = value;
}
void Vec3::setY(float value) {
    y = value;
}
void Vec3::setZ(float value) {
    z = value;
}

void Vec3::normalize() {
    const float length = std::sqrt(x * x + y * y + z * z);
    // For (3, 0, 4) the length is 5 and r is 0.2, giving (0.6, 0, 0.8).
    const float r = 1.0f / length;
    x *= r;
    y *= r;
    z *= r;
}

void Vec3::add(Vec3& v) {
    // v may be this same object: each component then simply doubles.
    x += v.x;
    y += v.y;
    z += v.z;
}

void Vec3::sub(Vec3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

void Vec3::mul(Vec3& v) {
    x *= v.x;
    y *= v.y;
    z *= v.z;
}

void Vec3::add(float s) {
    x += s;
    y += s;
    z += s;
}

void Vec3::sub(float s) {
    x -= s;
    y -= s;
    z -= s;
}

void Vec3::scale(float s) {
    x *= s;
    y *= s;
    z *= s;
}

// One reciprocal and three products, like normalize(); a result may differ from x / s in the
// last bit.
void Vec3::divide(float s) {
    // A zero s makes r infinite, and a zero component then becomes NaN.
    const float r = 1.0f / s;
    x *= r;
    y *= r;
    z *= r;
}
