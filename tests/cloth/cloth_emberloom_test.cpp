// The burning variant: fire spreading over a real run.

#include <gtest/gtest.h>

#include <vector>

#include "cloth_scene.h"
#include "r_emt.h"

static_assert(Cloth::igniteOnReset, "built against the burning cloth");

// Within a step points catch fire in their own turns, that is in index order, so the emitters
// they get must run on from 1 in that order, step after step. A point that burns through keeps
// its index in the collection (faded, not deleted), and the count goes on past it.
TEST(ClothFire, EmittersAreNumberedInTheOrderPointsCatchFire) {
    ClothScene scene;
    Cloth& cloth = *scene.cloth;
    std::vector<bool> seen(Cloth::kPoints, false);
    seen[19] = true;
    int next = 1;
    int burntThrough = 0;
    for (int step = 0; step < 3000 && burntThrough < 5; ++step) {
        scene.step();
        for (int i = 0; i < Cloth::kPoints; ++i) {
            const clothPoint& p = cloth.points[i];
            if (p.burning && !seen[i]) {
                seen[i] = true;
                ASSERT_EQ(p.emitterIndex, next) << "point " << i << " at step " << step;
                const r_emt* flame = scene.emitters->emtList[next];
                EXPECT_EQ(flame->rate, 50);
                // Its turn went on to move it and lift the flame above it.
                if (!p.pinned) {
                    EXPECT_EQ(flame->pos[0], p.pos[0] / 15.0f);
                    EXPECT_EQ(flame->pos[1], p.pos[1] / -15.0f);
                    EXPECT_EQ(flame->pos[2], p.pos[2] / 15.0f + 0.03f);
                }
                ++next;
            }
        }
        burntThrough = 0;
        for (int i = 0; i < Cloth::kPoints; ++i) {
            if (cloth.points[i].burnt) {
                ++burntThrough;
                EXPECT_EQ(cloth.points[i].emitterIndex, -1);
            }
        }
        ASSERT_EQ(cloth.lastEmitterIndex, next - 1);
        ASSERT_EQ(scene.emitters->numEmt, next);
    }
    ASSERT_GE(burntThrough, 5) << "the run should burn points through";
    EXPECT_GT(next, 10);
    for (int e = 0; e < scene.emitters->numEmt; ++e) {
        ASSERT_NE(scene.emitters->emtList[e], nullptr) << e;
    }
}

// Layout 1 pins row 0, where the fire starts: the corner keeps its place and its flame stays
// where it was lit until it burns through; its burning neighbours stay put too.
TEST(ClothFire, PinnedBurningCornerKeepsItsFlameInPlace) {
    ClothScene scene;
    const r_emt* flame = scene.emitters->emtList[0];
    for (int step = 0; step < 2000 && !scene.point(19).burnt; ++step) {
        scene.step();
        ASSERT_EQ(scene.point(19).pos[0], 19.0f);
        ASSERT_EQ(scene.point(19).pos[1], 0.0f);
        ASSERT_EQ(scene.point(18).pos[1], 0.0f);
        ASSERT_EQ(flame->pos[0], 19.0f / 15.0f);
        ASSERT_EQ(flame->pos[1], 0.0f);
        ASSERT_EQ(flame->pos[2], 0.0f);
    }
    EXPECT_TRUE(scene.point(19).burnt);
    EXPECT_EQ(flame->rate, 0);
}
