#pragma once

// What the cloth's own source files share and nobody else needs.

namespace cloth_detail {

// Mass of every point; gravity's force and the velocity update both use it.
constexpr float kPointMass = 0.008f;

// The emitters live in the cloth's drawing space (y up) shrunk by 15; the frame scales them back
// up, so a flame made here sits on its point as drawn.
constexpr float kEmitterScale = 15.0f;

// Emitter-space position of a simulation-space position, as single-precision quotients.
inline void toEmitterSpace(const float pos[3], float out[3]) {
    out[0] = pos[0] / kEmitterScale;
    out[1] = pos[1] / -kEmitterScale;
    out[2] = pos[2] / kEmitterScale;
}

}  // namespace cloth_detail
