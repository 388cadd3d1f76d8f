// One spring, evaluated from one end: springs are not stored but implied by the grid, and each is
// met twice per step, once in the turn of each of its points.

#include "cloth.h"

#include <GL/gl.h>

#include <cmath>

namespace {

struct SpringKind {
    float rest;       // rest length, grid units
    float stiffness;  // force per unit of stretch
};

// Indexed by springType. The diagonal rest lengths are sqrt(2) and 2 * sqrt(2) rounded once to
// float, so a fresh grid has no stretch at all.
constexpr SpringKind kSprings[4] = {
    {1.0f, 0.75f},
    {1.41421356237309504880f, 0.75f},
    {2.0f, 0.5f},
    {2.82842712474619009760f, 0.5f},
};

constexpr float kSpringColour[4] = {0.8f, 0.0f, 0.0f, 1.0f};

}  // namespace

void Cloth::dUpdateForce(int i, int j, springType type) {
    const clothPoint& other = points[j];
    if (other.burnt) {
        return;
    }
    clothPoint& p = points[i];
    const SpringKind& kind = kSprings[type];
    const float dx = p.pos[0] - other.pos[0];
    const float dy = p.pos[1] - other.pos[1];
    const float dz = p.pos[2] - other.pos[2];
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Two points on top of each other give the spring no direction to push along: it adds
    // nothing rather than 0 / 0. It is still drawn below.
    if (len != 0.0f) {
        const float s = -kind.stiffness * (len - kind.rest);
        p.force[0] += s * (dx / len);
        p.force[1] += s * (dy / len);
        p.force[2] += s * (dz / len);
    }

    // The springs view is drawn here, during the step, not by draw(): the frame has to clear
    // before it steps the cloth, or the lines would be wiped.
    if (showSprings) {
        glBegin(GL_LINES);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kSpringColour);
        glVertex3f(p.pos[0], -p.pos[1], p.pos[2]);
        glVertex3f(other.pos[0], -other.pos[1], other.pos[2]);
        glEnd();
    }
}
