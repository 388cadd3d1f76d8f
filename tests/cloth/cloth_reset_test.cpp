// A reset and its layouts, the ignition of the fire position, and what a reset keeps.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "cloth_scene.h"
#include "r_emt.h"

namespace {

// Both column bounds are included, and points are numbered row by row, 20 to a row: cells(10, 0,
// 5) gives 200 to 205. A first column beyond the last gives an empty set.
std::set<int> cells(int row, int firstColumn, int lastColumn) {
    std::set<int> out;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        out.insert(row * 20 + c);
    }
    return out;
}

// Union of the parts, so a point named by two of them counts once. It lets a layout with separate
// cuts be written as one set of holes.
std::set<int> join(std::initializer_list<std::set<int>> parts) {
    std::set<int> out;
    for (const auto& p : parts) {
        out.insert(p.begin(), p.end());
    }
    return out;
}

// The right-hand edge from top to bottom: 19, 39 and so on to 399.
std::set<int> column19() {
    std::set<int> out;
    for (int r = 0; r < 20; ++r) {
        out.insert(r * 20 + 19);
    }
    return out;
}

// Both sets hold point indices and are compared with all 400 points, so a pin or hole too many
// fails just as a missing one does.
struct LayoutCase {
    int layout;
    std::set<int> pinned;
    std::set<int> holes;
    float gravity;
    float ground;
};

// Built once, on the first call. The last three rows, 0, kLayouts + 1 and -1, expect a number that
// names no layout to give an uncut cloth with no pins and the usual gravity and ground.
const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases = {
        {1, cells(0, 0, 19), {}, 9.81f, 25.0f},
        {2, {0, 10, 19}, {}, 9.81f, 25.0f},
        {3, {0, 19}, {}, 9.81f, 25.0f},
        {4, {19}, {}, 9.81f, 25.0f},
        {5, cells(0, 0, 19), join({cells(10, 0, 9), cells(11, 0, 9)}), 9.81f, 25.0f},
        {6, cells(0, 0, 19),
         join({cells(10, 0, 5), cells(11, 0, 5), cells(6, 14, 19), cells(7, 14, 19)}), 9.81f,
         25.0f},
        {7, cells(0, 0, 19), join({cells(10, 0, 19), cells(11, 0, 19)}), 9.81f, 25.0f},
        {8, column19(), {}, 3.0f, 35.0f},
        {0, {}, {}, 9.81f, 25.0f},
        {Cloth::kLayouts + 1, {}, {}, 9.81f, 25.0f},
        {-1, {}, {}, 9.81f, 25.0f},
    };
    return cases;
}

}  // namespace

// Each layout from a cloth that has been stepped, blown and set to the side layout first, so
// that every field the reset must restore has moved away from its start value.
TEST(ClothReset, LayoutsPinCutAndRestoreTheStartState) {
    for (const LayoutCase& lc : layoutCases()) {
        SCOPED_TRACE(lc.layout);
        ClothScene scene(8);
        scene.cloth->wind = true;
        scene.step(40);
        // 40 is neither of the grounds in the table, 25 and 35, so a reset that left the ground
        // alone would fail in every row, layout 8 included.
        scene.cloth->setGround(40.0f);
        scene.reset(lc.layout);
        const Cloth& cloth = *scene.cloth;

        EXPECT_EQ(cloth.gravity, lc.gravity);
        EXPECT_EQ(cloth.ground, lc.ground);
        EXPECT_FALSE(cloth.wind);
        for (int i = 0; i < Cloth::kPoints; ++i) {
            const clothPoint& p = cloth.points[i];
            // Undoes the row * 20 + column numbering: point 190 is row 9, column 10.
            const int r = i / 20, c = i % 20;
            SCOPED_TRACE(i);
            EXPECT_EQ(p.pinned, lc.pinned.count(i) == 1);
            EXPECT_EQ(p.burnt, lc.holes.count(i) == 1);
            EXPECT_EQ(p.pos[0], static_cast<float>(c));
            EXPECT_EQ(p.pos[1], static_cast<float>(r));
            EXPECT_EQ(p.pos[2], c == 10 ? 0.01f : 0.0f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(p.vel[k], 0.0f);
                EXPECT_EQ(p.force[k], 0.0f);
            }
            if (p.burnt) {
                // A hole has burnt through without ever burning: no fire, no flame.
                EXPECT_FALSE(p.burning);
                EXPECT_EQ(p.emitterIndex, -1);
            }
            // The point lit by the reset is left out, since it rightly holds the index of its
            // flame.
            if (!p.burning) {
                EXPECT_EQ(p.burnTime, 0);
                EXPECT_EQ(p.emitterIndex, -1);
            }
        }
    }
}

// The first coordinate grows with the column and the second falls with the row. Point 190, in row
// 9 and column 10, gets 10 * 0.05 for both, the second from 19 - 9 = 10. The corners allow for
// float rounding, while the loop wants the very product.
TEST(ClothReset, TextureCoordinatesFollowTheGrid) {
    ClothScene scene;
    const Cloth& cloth = *scene.cloth;
    EXPECT_FLOAT_EQ(cloth.texCoords[0][0], 0.0f);
    EXPECT_FLOAT_EQ(cloth.texCoords[0][1], 0.95f);
    EXPECT_FLOAT_EQ(cloth.texCoords[399][0], 0.95f);
    EXPECT_FLOAT_EQ(cloth.texCoords[399][1], 0.0f);
    for (int i = 0; i < Cloth::kPoints; ++i) {
        EXPECT_EQ(cloth.texCoords[i][0], static_cast<float>(i % 20) * 0.05f);
        EXPECT_EQ(cloth.texCoords[i][1], static_cast<float>(19 - i / 20) * 0.05f);
    }
}

TEST(ClothReset, KeepsTheSpringsViewAndTheFirePositionButStopsTheWind) {
    ClothScene scene;
    scene.cloth->showSprings = true;
    scene.cloth->wind = true;
    scene.cloth->setFirePos(190);
    scene.reset(3);
    EXPECT_TRUE(scene.cloth->showSprings);
    EXPECT_FALSE(scene.cloth->wind);
    EXPECT_EQ(scene.cloth->firePos, 190);
    // The reset changes the emitter collection, so the cloth must end up pointing at the one the
    // scene now owns; the old one is deleted.
    EXPECT_EQ(scene.cloth->emitters, scene.emitters.get());
}

// Layouts 2 and 8 are both tried because they restore different grounds, 25 and 35.
TEST(ClothReset, SetGroundHoldsOnlyUntilTheNextReset) {
    ClothScene scene;
    scene.cloth->setGround(40.0f);
    EXPECT_EQ(scene.cloth->ground, 40.0f);
    scene.reset(2);
    EXPECT_EQ(scene.cloth->ground, 25.0f);
    scene.cloth->setGround(40.0f);
    scene.reset(8);
    EXPECT_EQ(scene.cloth->ground, 35.0f);
}

TEST(ClothReset, NewClothLightsTheTopRightCornerOnlyInTheBurningVariant) {
    ClothScene scene;
    const Cloth& cloth = *scene.cloth;
    EXPECT_FALSE(cloth.showSprings);
    EXPECT_EQ(cloth.firePos, 19);
    for (int i = 0; i < Cloth::kPoints; ++i) {
        const bool lit = Cloth::igniteOnReset && i == 19;
        EXPECT_EQ(cloth.points[i].burning, lit) << i;
        EXPECT_EQ(cloth.points[i].emitterIndex, lit ? 0 : -1) << i;
    }
    if (Cloth::igniteOnReset) {
        // The last index is one less than the number of emitters, so it is 0 with one flame and -1
        // with none.
        EXPECT_EQ(cloth.lastEmitterIndex, 0);
        ASSERT_EQ(scene.emitters->numEmt, 1);
        const r_emt* e = scene.emitters->emtList[0];
        // The flame lit by a reset has rate 20, unlike the 50 of flames lit by spreading.
        EXPECT_EQ(e->rate, 20);
        EXPECT_EQ(e->pos[0], 19.0f / 15.0f);
        EXPECT_EQ(e->pos[1], 0.0f);
        EXPECT_EQ(e->pos[2], 0.0f);
    } else {
        EXPECT_EQ(cloth.lastEmitterIndex, -1);
        EXPECT_EQ(scene.emitters->numEmt, 0);
    }
}

// Point 190 is in column 10, which the reset raises to z = 0.01 only after lighting it: its
// flame starts in the plane.
TEST(ClothReset, FirePositionMovesTheIgnition) {
    ClothScene scene;
    scene.cloth->setFirePos(190);
    scene.reset(1);
    const Cloth& cloth = *scene.cloth;
    EXPECT_FALSE(cloth.points[19].burning);
    EXPECT_EQ(cloth.points[190].burning, Cloth::igniteOnReset);
    EXPECT_EQ(cloth.points[190].pos[2], 0.01f);
    if (Cloth::igniteOnReset) {
        EXPECT_EQ(cloth.points[190].emitterIndex, 0);
        EXPECT_EQ(cloth.lastEmitterIndex, 0);
        // Exactly one emitter: the flame the new cloth had at point 19 went with the old
        // collection.
        ASSERT_EQ(scene.emitters->numEmt, 1);
        const r_emt* e = scene.emitters->emtList[0];
        EXPECT_EQ(e->pos[0], 10.0f / 15.0f);
        // Emitter positions are grid positions over 15 with y negated, so row 9 becomes -0.6.
        EXPECT_EQ(e->pos[1], 9.0f / -15.0f);
        EXPECT_EQ(e->pos[2], 0.0f);
    } else {
        EXPECT_EQ(scene.emitters->numEmt, 0);
    }
}

// The setter takes any value; a reset with an index off the grid must not touch memory outside
// the points, and lights nothing.
TEST(ClothReset, FirePositionOffTheGridLightsNothing) {
    // -1 and 400 lie just outside the valid 0 to 399. The last value is the smallest int, written
    // as a difference because 2147483648 does not fit an int and the list needs a single type.
    for (int pos : {-1, 400, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(pos);
        ClothScene scene;
        scene.cloth->setFirePos(pos);
        EXPECT_EQ(scene.cloth->firePos, pos);
        scene.reset(1);
        EXPECT_EQ(scene.cloth->firePos, pos);
        // In the burning variant the new cloth was already alight at point 19, so this also shows
        // that the reset puts that fire out.
        EXPECT_EQ(scene.cloth->lastEmitterIndex, -1);
        EXPECT_EQ(scene.emitters->numEmt, 0);
        for (const clothPoint& p : scene.cloth->points) {
            EXPECT_FALSE(p.burning);
        }
    }
}
