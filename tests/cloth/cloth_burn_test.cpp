// The burning rule between two neighbours, called directly with a known random stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "cloth_scene.h"
#include "r_emt.h"
#include "random_source.h"
#include "random_source_testing.h"

namespace {

constexpr int kPoint = 190;      // an interior point
constexpr int kNeighbour = 191;  // the one to its right

// The draw k for which span * k / 32767 lies just below a whole number: (span * k) % 32767 ==
// 32766. There the threshold in double is that number minus 1/32767, which a float would round
// up to the whole number itself, so only a comparison in double lets burnTime == that number pass.
int drawJustBelowWhole(std::int64_t span) {
    for (int k = 0; k <= kRandomMax; ++k) {
        if ((span * k) % 32767 == 32766) {
            return k;
        }
    }
    return -1;
}

// The whole number just above base + span * k / 32767 for such a k.
int wholeAbove(int base, std::int64_t span, int k) {
    return base + static_cast<int>((span * k + 1) / 32767);
}

struct ThresholdCase {
    const char* what;
    int draw;      // value of the one draw the check makes
    int burnTime;  // the value compared (after the increment for a burn check)
    bool passes;
};

// Queues the one draw a check makes, runs the rule between the two points and sees it drawn.
void burnWithDraw(ClothScene& scene, int draw) {
    queueDraw(draw);
    const std::uint64_t before = randomDrawCount();
    scene.cloth->dBurn(kPoint, kNeighbour);
    EXPECT_EQ(randomDrawCount() - before, 1u);
}

// A burning point burns through once its own burn time passes the threshold.
void checkBurnThrough(const ThresholdCase& tc) {
    ClothScene scene;
    scene.douse();
    const int e = scene.lightWithEmitter(kPoint);
    const int emitterCount = scene.emitters->numEmt;
    clothPoint& p = scene.point(kPoint);
    p.burnTime = tc.burnTime - 1;

    burnWithDraw(scene, tc.draw);
    EXPECT_EQ(p.burnTime, tc.burnTime);
    EXPECT_EQ(p.burnt, tc.passes);
    EXPECT_EQ(p.burning, !tc.passes);
    EXPECT_EQ(p.emitterIndex, tc.passes ? -1 : e);
    // Burning through fades the flame; it is not deleted and the count goes on.
    const r_emt* flame = scene.emitters->emtList[e];
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->rate, tc.passes ? 0 : 50);
    EXPECT_EQ(scene.emitters->numEmt, emitterCount);
    EXPECT_EQ(scene.cloth->lastEmitterIndex, e);
    EXPECT_FALSE(scene.point(kNeighbour).burning);
}

// An unlit point catches fire once its burning neighbour's burn time passes the threshold.
void checkSpread(const ThresholdCase& tc) {
    ClothScene scene;
    scene.douse();
    const int e = scene.lightWithEmitter(kNeighbour);
    scene.point(kNeighbour).burnTime = tc.burnTime;
    // Off the grid's lattice, to see the quotients.
    clothPoint& p = scene.point(kPoint);
    p.pos[0] = 3.3f;
    p.pos[1] = 7.7f;
    p.pos[2] = -1.2f;

    burnWithDraw(scene, tc.draw);
    EXPECT_EQ(p.burning, tc.passes);
    EXPECT_FALSE(p.burnt);
    EXPECT_EQ(p.burnTime, 0);
    EXPECT_EQ(scene.point(kNeighbour).burnTime, tc.burnTime);
    if (tc.passes) {
        EXPECT_EQ(p.emitterIndex, e + 1);
        EXPECT_EQ(scene.cloth->lastEmitterIndex, e + 1);
        ASSERT_EQ(scene.emitters->numEmt, e + 2);
        const r_emt* flame = scene.emitters->emtList[e + 1];
        EXPECT_EQ(flame->rate, 50);
        EXPECT_EQ(flame->pos[0], 3.3f / 15.0f);
        EXPECT_EQ(flame->pos[1], 7.7f / -15.0f);
        EXPECT_EQ(flame->pos[2], -1.2f / 15.0f);
    } else {
        EXPECT_EQ(p.emitterIndex, -1);
        EXPECT_EQ(scene.cloth->lastEmitterIndex, e);
        EXPECT_EQ(scene.emitters->numEmt, e + 1);
    }
}

// The two checks, each a strict comparison of a burn time with base + span * U for one draw U.
struct ThresholdRule {
    const char* name;
    int base;
    int span;
    int firstDrawWhole;  // the whole part of the threshold at draw 41
    void (*check)(const ThresholdCase&);
};

void PrintTo(const ThresholdRule& rule, std::ostream* out) {
    *out << rule.name;
}

const ThresholdRule kRules[] = {
    {"BurnThrough", 800, 100000, 925, &checkBurnThrough},  // 925.1 at the first draw
    {"Spread", 300, 10000, 312, &checkSpread},             // 312.5 there
};

class ClothBurnThreshold : public testing::TestWithParam<ThresholdRule> {};

}  // namespace

TEST_P(ClothBurnThreshold, ComparesTheBurnTimeStrictlyWithTheThreshold) {
    const ThresholdRule& rule = GetParam();
    const int k = drawJustBelowWhole(rule.span);
    ASSERT_GE(k, 0);
    const int whole = wholeAbove(rule.base, rule.span, k);
    // In float the threshold is the whole number itself: burnTime == whole would not pass there.
    ASSERT_FALSE(static_cast<float>(whole) >
                 static_cast<float>(rule.base) +
                     static_cast<float>(k) / 32767.0f * static_cast<float>(rule.span));

    const int top = rule.base + rule.span;
    const ThresholdCase cases[] = {
        {"U = 0, at the base", 0, rule.base, false},
        {"U = 0, above the base", 0, rule.base + 1, true},
        {"U = 1, at base + span", kRandomMax, top, false},
        {"U = 1, above base + span", kRandomMax, top + 1, true},
        {"first draw, not reached", 41, rule.firstDrawWhole, false},
        {"first draw, passed", 41, rule.firstDrawWhole + 1, true},
        {"just below a whole number, one under", k, whole - 1, false},
        {"just below a whole number, at it", k, whole, true},
    };
    for (const ThresholdCase& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.what << ", burnTime " << tc.burnTime);
        rule.check(tc);
    }
}

INSTANTIATE_TEST_SUITE_P(ClothBurn, ClothBurnThreshold, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<ThresholdRule>& info) {
                             return std::string(info.param.name);
                         });

// One draw for every burn check whatever the neighbour, one for a spread check, and none when
// neither point burns: then nothing at all changes.
TEST(ClothBurn, DrawsOnlyWhenSomethingBurns) {
    enum State { unlit, burning, burnt };
    struct Case {
        State self;
        State neighbour;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {burning, unlit, 1}, {burning, burning, 1}, {burning, burnt, 1},
        {unlit, burning, 1}, {unlit, unlit, 0},     {unlit, burnt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.self << " next to " << c.neighbour);
        ClothScene scene;
        scene.douse();
        auto set = [&scene](int i, State s) {
            if (s == burning) {
                scene.lightWithEmitter(i);
            }
            scene.point(i).burnt = s == burnt;
        };
        set(kPoint, c.self);
        set(kNeighbour, c.neighbour);

        clothPoint before[Cloth::kPoints];
        std::memcpy(before, scene.cloth->points, sizeof before);
        const int lastBefore = scene.cloth->lastEmitterIndex;
        const int countBefore = scene.emitters->numEmt;
        randomRestart();
        scene.cloth->dBurn(kPoint, kNeighbour);
        EXPECT_EQ(randomDrawCount(), c.draws);
        if (c.self == burning) {
            EXPECT_EQ(scene.point(kPoint).burnTime, 1);
        }
        if (c.draws == 0) {
            EXPECT_EQ(std::memcmp(before, scene.cloth->points, sizeof before), 0);
            EXPECT_EQ(scene.cloth->lastEmitterIndex, lastBefore);
            EXPECT_EQ(scene.emitters->numEmt, countBefore);
        }
    }
}
