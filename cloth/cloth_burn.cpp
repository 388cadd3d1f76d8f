// The burning rule between a point and one of its direct neighbours.

#include "cloth.h"

#include <cassert>

#include "cloth_internal.h"
#include "random_source.h"

namespace {

// Thresholds are worked out in double from a fraction of one draw: burnTime is an int and the
// rule is meant to compare it exactly against 300 + U * 10000 and 800 + U * 100000. In float
// the thresholds near 100000 would round to whole numbers and flip some comparisons.
constexpr double kSpreadBase = 300.0;
constexpr double kSpreadSpan = 10000.0;
constexpr double kBurnThroughBase = 800.0;
constexpr double kBurnThroughSpan = 100000.0;
constexpr int kSpreadRate = 50;

double drawFraction() {
    return static_cast<double>(randomDraw()) / static_cast<double>(kRandomMax);
}

}  // namespace

void Cloth::dBurn(int i, int j) {
    assert(!points[i].burnt);
    clothPoint& p = points[i];
    if (p.burning) {
        ++p.burnTime;
        const double u = drawFraction();
        if (static_cast<double>(p.burnTime) > kBurnThroughBase + u * kBurnThroughSpan) {
            // Faded, not deleted: the flames already in the air finish their lives there.
            emitters->r_emtH_fade(p.emitterIndex);
            p.burnt = true;
            p.burning = false;
            p.emitterIndex = -1;
        }
        return;
    }

    const clothPoint& neighbour = points[j];
    if (!neighbour.burning) {
        return;
    }
    const double u = drawFraction();
    if (static_cast<double>(neighbour.burnTime) > kSpreadBase + u * kSpreadSpan) {
        p.burning = true;
        // No lift here: the point's own position update later in this turn lifts the flame.
        float e[3];
        cloth_detail::toEmitterSpace(p.pos, e);
        emitters->r_emtH_create(e, kSpreadRate);
        ++lastEmitterIndex;
        assert(lastEmitterIndex == emitters->numEmt - 1);
        p.emitterIndex = lastEmitterIndex;
    }
}
