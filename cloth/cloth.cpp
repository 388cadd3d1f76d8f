// Construction, reset with its start-up layouts, and the two setters.

#include "cloth.h"

#include <cassert>

#include "cloth_internal.h"

namespace {

constexpr float kGround = 25.0f;
constexpr float kGravity = 9.81f;
// Layout 8 hangs the cloth sideways from its right edge: it falls more slowly onto a lower ground.
constexpr float kSideHangGround = 35.0f;
constexpr float kSideHangGravity = 3.0f;
constexpr float kTexStep = 0.05f;
// The middle column starts slightly out of the plane, so the cloth does not hang perfectly flat.
constexpr int kRaisedColumn = 10;
constexpr float kRaisedColumnZ = 0.01f;
constexpr int kIgnitionRate = 20;

}  // namespace

Cloth::Cloth(r_emtHandler* emitterCollection)
    : points{},
      texCoords{},
      emitters(emitterCollection),
      showSprings(false),
      lastEmitterIndex(-1),
      ground(kGround),
      gravity(kGravity),
      firePos(kCornerFirePos),
      wind(false) {
    // points{} starts the normals at zero; the first step computes them before any draw.
    reset(1);
}

void Cloth::reset(int layout) {
    // The emitter indices the reset hands out count from 0 in the collection.
    assert(emitters->numEmt == 0);
    ground = kGround;
    gravity = kGravity;
    wind = false;
    lastEmitterIndex = -1;

    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const int i = index(r, c);
            clothPoint& p = points[i];
            p.pos[0] = static_cast<float>(c);
            p.pos[1] = static_cast<float>(r);
            p.pos[2] = 0.0f;
            texCoords[i][0] = static_cast<float>(c) * kTexStep;
            texCoords[i][1] = static_cast<float>(kSide - 1 - r) * kTexStep;
            for (int k = 0; k < 3; ++k) {
                p.force[k] = 0.0f;
                p.vel[k] = 0.0f;
            }
            // normal is left to the next step, which recomputes it from scratch.
            p.pinned = false;
            p.burnt = false;
            p.burning = false;
            p.burnTime = 0;
            p.emitterIndex = -1;
        }
    }

    // Lit before the layout moves anything, so the flame starts in the plane. An index off the
    // grid lights nothing rather than writing past the points.
    if (igniteOnReset && firePos >= 0 && firePos < kPoints) {
        clothPoint& f = points[firePos];
        f.burning = true;
        float p[3];
        cloth_detail::toEmitterSpace(f.pos, p);
        emitters->r_emtH_create(p, kIgnitionRate);
        ++lastEmitterIndex;
        assert(lastEmitterIndex == emitters->numEmt - 1);
        f.emitterIndex = lastEmitterIndex;
    }

    auto pinRow0 = [this] {
        for (int c = 0; c < kSide; ++c) {
            points[index(0, c)].pinned = true;
        }
    };
    // Holes: the cloth starts cut there; they are burnt without ever having burned.
    auto cut = [this](int row, int firstColumn, int lastColumn) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            points[index(row, c)].burnt = true;
        }
    };
    switch (layout) {
        case 1:
            pinRow0();
            break;
        case 2:
            points[index(0, 0)].pinned = true;
            points[index(0, 10)].pinned = true;
            points[index(0, 19)].pinned = true;
            break;
        case 3:
            points[index(0, 0)].pinned = true;
            points[index(0, 19)].pinned = true;
            break;
        case 4:
            points[index(0, 19)].pinned = true;
            break;
        case 5:
            pinRow0();
            cut(10, 0, 9);
            cut(11, 0, 9);
            break;
        case 6:
            pinRow0();
            cut(10, 0, 5);
            cut(11, 0, 5);
            cut(6, 14, 19);
            cut(7, 14, 19);
            break;
        case 7:
            pinRow0();
            cut(10, 0, kSide - 1);
            cut(11, 0, kSide - 1);
            break;
        case 8:
            for (int r = 0; r < kSide; ++r) {
                points[index(r, kSide - 1)].pinned = true;
            }
            gravity = kSideHangGravity;
            ground = kSideHangGround;
            break;
        default:
            // Nothing pinned: the whole cloth falls.
            break;
    }

    for (int r = 0; r < kSide; ++r) {
        points[index(r, kRaisedColumn)].pos[2] += kRaisedColumnZ;
    }
}

r_emtHandler* Cloth::resetOnFreshCollection(int layout) {
    emitters = new r_emtHandler(kEmitterSlots);
    reset(layout);
    return emitters;
}

void Cloth::setGround(float height) {
    ground = height;
}

void Cloth::setFirePos(int index) {
    firePos = index;
}
