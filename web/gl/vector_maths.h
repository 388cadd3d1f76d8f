#pragma once

// The small vector arithmetic that the matrices, the lighting and the rest share, written once so
// that every part rounds the same way. Three-component vectors are plain arrays, as GL hands them.

#include <cmath>

namespace cpu_gl {

// A colour as GL keeps it: red, green, blue and alpha, each from 0 to 1 where GL clamps them.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

constexpr double kPi = 3.14159265358979323846;
static_assert(static_cast<float>(kPi) == 3.14159265358979323846f, "pi rounds once to float");

// Degrees to radians in T's own precision: GL's matrices and spot cones in float, GLU's in double.
template <typename T>
constexpr T radians(T degrees) {
    return degrees * static_cast<T>(kPi) / static_cast<T>(180);
}

// A colour channel or a depth held to [0, 1].
inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

template <typename T>
T dot(const T (&a)[3], const T (&b)[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <typename T>
void cross(const T (&a)[3], const T (&b)[3], T (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v to unit length and returns the length it had. Only a length above zero is divided by:
// a zero vector has no direction (nor has one with a NaN), and is left as it is.
template <typename T>
T normalise(T (&v)[3]) {
    const T length = std::sqrt(dot(v, v));
    if (length > static_cast<T>(0)) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
    return length;
}

}  // namespace cpu_gl
