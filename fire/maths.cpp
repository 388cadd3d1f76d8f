/*
 * Normalizes the vectors that turn particles towards the eye.
 */
#include "maths.h"

#include <cmath>

void mathsNormalize(float* v) {
    // Taken before the divisions, which overwrite v.
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}
