#pragma once

// What the cloth's own source files share and nobody else needs.

#include "cloth.h"

namespace cloth_detail {

// Mass of every point; gravity's force and the velocity update both use it.
constexpr float kPointMass = 0.008f;

// Emitter-space position of a simulation-space position, as single-precision quotients: the
// drawing space (y up) shrunk by Cloth::kEmitterScale, so that once the frame scales the emitters
// back up a flame made here sits on its point as drawn.
inline void toEmitterSpace(const float pos[3], float out[3]) {
    out[0] = pos[0] / Cloth::kEmitterScale;
    out[1] = pos[1] / -Cloth::kEmitterScale;
    out[2] = pos[2] / Cloth::kEmitterScale;
}

}  // namespace cloth_detail
