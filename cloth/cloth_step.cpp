// The time step: one sweep over the points in index order, each point gathering its forces and
// moving at once, so later points already see the new positions of earlier ones. There is no
// second copy of the state.

#include "cloth.h"

#include <cmath>

#include "cloth_internal.h"
#include "random_source.h"

namespace {

constexpr int S = Cloth::kSide;
constexpr int kLast = Cloth::kSide - 1;
constexpr float kWindStrength = 0.5f;  // largest push on a point that faces the wind

// Structural springs and the burning rule, to up, left, down and right. Burning can burn the
// point through on any of them, so its flag is read again before each neighbour.
void directNeighbours(Cloth& cloth, int r, int c) {
    const int i = Cloth::index(r, c);
    const int j[4] = {r > 0 ? i - S : -1, c > 0 ? i - 1 : -1, r < kLast ? i + S : -1,
                      c < kLast ? i + 1 : -1};
    for (int k = 0; k < 4; ++k) {
        if (j[k] >= 0 && !cloth.points[i].burnt) {
            cloth.dUpdateForce(i, j[k], structural);
            cloth.dBurn(i, j[k]);
        }
    }
}

void shearSprings(Cloth& cloth, int r, int c) {
    const int i = Cloth::index(r, c);
    const int j[4] = {r > 0 && c > 0 ? i - S - 1 : -1, r > 0 && c < kLast ? i - S + 1 : -1,
                      r < kLast && c > 0 ? i + S - 1 : -1, r < kLast && c < kLast ? i + S + 1 : -1};
    for (int k = 0; k < 4; ++k) {
        if (j[k] >= 0 && !cloth.points[i].burnt) {
            cloth.dUpdateForce(i, j[k], shear);
        }
    }
}

// Bend springs reach over a middle point and are cut only where that point has burnt; the
// point's own flag is not read, so a burnt point is still pulled across an unburnt middle.
void bendSprings(Cloth& cloth, int r, int c) {
    const int i = Cloth::index(r, c);
    const bool up = r > 1, left = c > 1, down = r < kLast - 1, right = c < kLast - 1;
    // {far end, middle}, in the order the step takes them.
    const int straight[4][2] = {{up ? i - 2 * S : -1, i - S},
                                {left ? i - 2 : -1, i - 1},
                                {down ? i + 2 * S : -1, i + S},
                                {right ? i + 2 : -1, i + 1}};
    for (const auto& b : straight) {
        if (b[0] >= 0 && !cloth.points[b[1]].burnt) {
            cloth.dUpdateForce(i, b[0], bend);
        }
    }
    const int diagonal[4][2] = {{up && left ? i - 2 * S - 2 : -1, i - S - 1},
                                {up && right ? i - 2 * S + 2 : -1, i - S + 1},
                                {down && left ? i + 2 * S - 2 : -1, i + S - 1},
                                {down && right ? i + 2 * S + 2 : -1, i + S + 1}};
    for (const auto& b : diagonal) {
        if (b[0] >= 0 && !cloth.points[b[1]].burnt) {
            cloth.dUpdateForce(i, b[0], bendDiagonal);
        }
    }
}

void add(float n[3], const std::array<float, 3>& v) {
    n[0] += v[0];
    n[1] += v[1];
    n[2] += v[2];
}

void halve(float n[3]) {
    n[0] /= 2.0f;
    n[1] /= 2.0f;
    n[2] /= 2.0f;
}

// A running average over the up to six drawn triangles at the point, all wound alike: the last
// terms weigh most, and an edge point, with fewer terms, gets a shorter normal. Triangles with a
// burnt corner count like any other.
void averageNormal(Cloth& cloth, int r, int c) {
    const int i = Cloth::index(r, c);
    float* n = cloth.points[i].normal;
    if (r > 0 && c < kLast) {
        add(n, cloth.cross(i, i - S, i + 1));
    }
    if (r < kLast && c < kLast) {
        add(n, cloth.cross(i, i + 1, i + S + 1));
        halve(n);
        add(n, cloth.cross(i, i + S + 1, i + S));
        halve(n);
    }
    if (r < kLast && c > 0) {
        add(n, cloth.cross(i, i + S, i - 1));
        halve(n);
    }
    if (r > 0 && c > 0) {
        add(n, cloth.cross(i, i - 1, i - S - 1));
        halve(n);
        add(n, cloth.cross(i, i - S - 1, i - S));
        halve(n);
    }
}

}  // namespace

void Cloth::update(float dt) {
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const int i = index(r, c);
            clothPoint& p = points[i];
            for (int k = 0; k < 3; ++k) {
                p.force[k] = 0.0f;
                p.normal[k] = 0.0f;
            }
            directNeighbours(*this, r, c);
            shearSprings(*this, r, c);
            bendSprings(*this, r, c);
            averageNormal(*this, r, c);

            if (!p.burnt) {
                p.force[1] += gravity * cloth_detail::kPointMass;
            }
            // Pushes towards -z where the cloth faces +z, by a fresh random amount each time.
            if (wind) {
                const float u = static_cast<float>(randomDraw()) / static_cast<float>(kRandomMax);
                p.force[2] -= u * kWindStrength * p.normal[2];
            }

            dUpdateVelocity(i, dt);
            dUpdatePosition(i, dt);
        }
    }
}

std::array<float, 3> Cloth::cross(int c, int a, int b) {
    const float* pc = points[c].pos;
    const float* pa = points[a].pos;
    const float* pb = points[b].pos;
    const float ux = pa[0] - pc[0], uy = pa[1] - pc[1], uz = pa[2] - pc[2];
    const float wx = pb[0] - pc[0], wy = pb[1] - pc[1], wz = pb[2] - pc[2];
    const float vx = uy * wz - uz * wy;
    const float vy = uz * wx - ux * wz;
    const float vz = ux * wy - uy * wx;
    const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
    // A collapsed triangle (or one so small that its length underflows) has no direction.
    if (len == 0.0f) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {vx / len, vy / len, vz / len};
}
