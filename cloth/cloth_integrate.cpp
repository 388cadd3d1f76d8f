// Moving one point: semi-implicit Euler, the ground, and its flame following it.

#include "cloth.h"

#include "cloth_internal.h"

namespace {

constexpr float kDrag = 0.08f;         // force per unit of velocity
constexpr float kEmitterLift = 0.03f;  // emitter space: the flame sits a little in front

}  // namespace

void Cloth::dUpdateVelocity(int i, float dt) {
    clothPoint& p = points[i];
    for (int k = 0; k < 3; ++k) {
        p.vel[k] += dt * (p.force[k] - kDrag * p.vel[k]) / cloth_detail::kPointMass;
    }
}

void Cloth::dUpdatePosition(int i, float dt) {
    clothPoint& p = points[i];
    // A pinned point keeps its place, and its flame stays where it was lit.
    if (!p.pinned) {
        for (int k = 0; k < 3; ++k) {
            p.pos[k] += p.vel[k] * dt;
        }
        if (p.emitterIndex != -1) {
            float e[3];
            cloth_detail::toEmitterSpace(p.pos, e);
            e[2] += kEmitterLift;
            emitters->r_emtH_setPos(p.emitterIndex, e);
        }
    }
    // The ground holds the point up but leaves its velocity alone: a point lying there keeps
    // sliding along x and z and keeps pressing down.
    if (p.pos[1] > ground) {
        p.pos[1] = ground;
    }
}
