// Long runs of every layout with the wind on (and, where the cloth burns, until the last fire is
// out): the state must stay finite throughout, and a run must repeat to the bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cloth_scene.h"
#include "r_emt.h"
#include "random_source.h"

namespace {

constexpr int kMinFrames = 3000;
constexpr int kMaxFrames = 40000;
constexpr int kAfterFrames = 1000;

bool anyBurning(const Cloth& cloth) {
    for (const clothPoint& p : cloth.points) {
        if (p.burning) {
            return true;
        }
    }
    return false;
}

class ClothLongRun : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ClothLongRun, StaysFiniteInTheWindUntilTheFireIsOut) {
    const int layout = GetParam();
    ClothScene scene(layout);
    scene.cloth->wind = true;
    int frames = 0;
    while (frames < kMinFrames || (anyBurning(*scene.cloth) && frames < kMaxFrames)) {
        scene.frame();
        ++frames;
        ASSERT_TRUE(allFinite(*scene.cloth)) << "frame " << frames;
        ASSERT_EQ(scene.emitters->numEmt, scene.cloth->lastEmitterIndex + 1);
    }
    EXPECT_FALSE(anyBurning(*scene.cloth)) << "still burning after " << frames << " frames";
    // And on, with what is left of the cloth drifting in the wind.
    for (int k = 0; k < kAfterFrames; ++k) {
        scene.frame();
        ASSERT_TRUE(allFinite(*scene.cloth)) << "frame " << frames + k;
    }

    int burnt = 0;
    for (int i = 0; i < Cloth::kPoints; ++i) {
        burnt += scene.point(i).burnt ? 1 : 0;
        // Every flame the cloth lit has been faded with its point.
        EXPECT_EQ(scene.point(i).emitterIndex, -1) << i;
    }
    for (int e = 0; e < scene.emitters->numEmt; ++e) {
        ASSERT_NE(scene.emitters->emtList[e], nullptr);
        EXPECT_EQ(scene.emitters->emtList[e]->rate, 0) << e;
    }
    if (!Cloth::igniteOnReset) {
        EXPECT_EQ(scene.emitters->numEmt, 0);
    }
    // Layout 7 is cut in two below the fire: its lower half never catches.
    if (layout == 7) {
        for (int i = 240; i < Cloth::kPoints; ++i) {
            EXPECT_FALSE(scene.point(i).burnt) << i;
        }
    }
    RecordProperty("frames", frames);
    RecordProperty("burnt", burnt);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ClothLongRun, ::testing::Range(0, Cloth::kLayouts + 2));

namespace {

struct Snapshot {
    std::vector<unsigned char> points;
    std::vector<std::uint32_t> flames;  // bits of every emitter's position, and its rate
    int lastEmitterIndex;
};

Snapshot run() {
    ClothScene scene(6);
    scene.cloth->setFirePos(190);
    scene.reset(6);
    scene.cloth->wind = true;
    scene.frame(1500);
    Snapshot s;
    const auto* bytes = reinterpret_cast<const unsigned char*>(scene.cloth->points);
    s.points.assign(bytes, bytes + sizeof scene.cloth->points);
    for (int e = 0; e < scene.emitters->numEmt; ++e) {
        const r_emt* flame = scene.emitters->emtList[e];
        for (float f : flame->pos) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            s.flames.push_back(bits);
        }
        s.flames.push_back(static_cast<std::uint32_t>(flame->rate));
    }
    s.lastEmitterIndex = scene.cloth->lastEmitterIndex;
    return s;
}

}  // namespace

TEST(ClothDeterminism, TwoRunsAreBitIdentical) {
    const Snapshot a = run();
    const Snapshot b = run();
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.lastEmitterIndex, b.lastEmitterIndex);
    EXPECT_EQ(a.flames, b.flames);
    EXPECT_EQ(a.flames.empty(), !Cloth::igniteOnReset);
}
