// Spawning: the spawn test, the twelve draws of a spawn, the spawn chance and the particle ring.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fire_test_support.h"

namespace {

using firetest::FireTest;

using Spawn = FireTest;

TEST_F(Spawn, FirstSpawnIsMadeFromTwelveDrawsInOrder) {
    struct Case {
        int rate;
        float at[3];
    };
    const Case cases[] = {
        {600, {1.5f, -2.25f, 3.0f}},
        {1500, {0.0f, 0.0f, 0.0f}},
        {8000, {-7.125f, 0.3f, 12.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        randomRestart();
        const std::vector<int> d = stream.peek(12);
        ASSERT_LT(d[0], c.rate);  // the stream's first number passes the first tick's test
        const firetest::ExpectedSpawn s = firetest::expectedSpawn(d, c.at, c.rate);

        float at[3] = {c.at[0], c.at[1], c.at[2]};
        r_emt e(at, c.rate);
        // No time passes, so the record holds what the spawn wrote (only the size has grown).
        e.r_emt_update(0.0f);

        EXPECT_EQ(randomDrawCount(), 12u);
        EXPECT_EQ(e.tick, 1);
        EXPECT_EQ(e.lastSpawn, 1);
        EXPECT_EQ(e.nextFlame, 1);
        EXPECT_EQ(firetest::liveCount(e), 1);

        const r_emt::r_flame& f = e.flames[0];
        EXPECT_TRUE(f.alive);
        EXPECT_FALSE(f.smoke);
        EXPECT_EQ(f.born, 1);
        EXPECT_EQ(f.life, s.life);
        EXPECT_EQ(f.smokeAt, s.smokeAt);
        EXPECT_FLOAT_EQ(f.mass, 0.1f);
        EXPECT_FLOAT_EQ(f.drag, 0.1f);
        EXPECT_FLOAT_EQ(f.size, 0.15f + 0.00015f);
        EXPECT_FLOAT_EQ(f.pos[0], s.pos[0]);
        EXPECT_EQ(f.pos[1], c.at[1]);  // no spread in height
        EXPECT_FLOAT_EQ(f.pos[2], s.pos[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(f.vel[k], s.vel[k]) << "velocity " << k;
            EXPECT_EQ(f.force[k], 0.0f) << "force " << k;
        }

        const float lnRate = std::log(static_cast<float>(c.rate));
        EXPECT_GE(f.life, static_cast<int>(lnRate * 100.0f));
        EXPECT_LE(f.life, static_cast<int>(2.0f * lnRate * 100.0f));
        EXPECT_LE(std::fabs(f.pos[0] - c.at[0]), lnRate / 100.0f);
        EXPECT_LE(std::fabs(f.pos[2] - c.at[2]), lnRate / 100.0f);
    }
}

// Over a long run, every update spawns exactly when its first draw is below
// (ticks since the last spawn) x rate, uses 12 draws when it spawns and 1 when not, and fills the
// ring's slots in turn. No gap between spawns exceeds the tick at which a spawn is certain.
TEST_F(Spawn, SpawnsExactlyWhenTheDrawIsBelowTicksSinceSpawnTimesRate) {
    struct Case {
        int rate;
        int certainAfter;  // first k with k x rate >= 32768
    };
    // At rate 41 the stream's first number, 41, meets a chance of exactly 41 and must not spawn.
    const Case cases[] = {{41, 800}, {50, 656}, {600, 55}, {8000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        randomRestart();
        float at[3] = {0.0f, 0.0f, 0.0f};
        r_emt e(at, c.rate);
        int lastSpawn = 0;
        int spawns = 0;
        int longestGap = 0;
        for (int update = 1; update <= 4000; ++update) {
            const int r = stream.peek(1)[0];
            const bool expectSpawn = r < (update - lastSpawn) * c.rate;
            const std::uint64_t before = randomDrawCount();
            e.r_emt_update(0.005f);
            ASSERT_EQ(randomDrawCount() - before, expectSpawn ? 12u : 1u) << "update " << update;
            if (expectSpawn) {
                ASSERT_EQ(e.lastSpawn, update);
                ASSERT_EQ(e.flames[spawns % e.numFlames].born, update);
                longestGap = std::max(longestGap, update - lastSpawn);
                lastSpawn = update;
                ++spawns;
            }
            ASSERT_EQ(e.lastSpawn, lastSpawn);
        }
        EXPECT_GT(spawns, 0);
        EXPECT_LE(longestGap, c.certainAfter);
    }
}

// At rate 8000 the chance is 32000/32768 at the fourth tick after a spawn: the stream does miss
// four times in a row, and the fifth tick then always spawns.
TEST_F(Spawn, Rate8000IsCertainAtTheFifthTickAfterASpawn) {
    float at[3] = {0.0f, 0.0f, 0.0f};
    r_emt e(at, 8000);
    int fifthTickSpawns = 0;
    for (int update = 1; update <= 5000; ++update) {
        const int lastSpawn = e.lastSpawn;
        e.r_emt_update(0.005f);
        const int gap = update - lastSpawn;
        ASSERT_LE(gap, 5) << "no spawn by the fifth tick, update " << update;
        if (gap == 5) {
            ASSERT_EQ(e.lastSpawn, update);
            ++fifthTickSpawns;
        }
    }
    EXPECT_GT(fifthTickSpawns, 0);
}

TEST_F(Spawn, SlotsFollowTheVariantsDivisor) {
    struct Case {
        int rate;
        int emberloomSlots;
        int emberfieldSlots;
    };
    const Case cases[] = {
        {20, 2, 0}, {24, 2, 0}, {25, 2, 1}, {50, 5, 2}, {600, 60, 24}, {8000, 800, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        float at[3] = {0.0f, 0.0f, 0.0f};
        r_emt e(at, c.rate);
#if FIRE_EMBERFIELD_VARIANT
        EXPECT_EQ(e.numFlames, c.emberfieldSlots);
#else
        EXPECT_EQ(e.numFlames, c.emberloomSlots);
#endif
        EXPECT_EQ(firetest::liveCount(e), 0);
        EXPECT_EQ(e.rate, c.rate);
        EXPECT_EQ(e.lastSpawn, 0);
        EXPECT_EQ(e.nextFlame, 0);
        EXPECT_EQ(e.tick, 0);
        EXPECT_FALSE(e.wind);
    }
}

// A rate too small for one slot, or not above zero, gives an emitter that never spawns but still
// takes its one number per update, so the rest of the stream is not shifted.
TEST_F(Spawn, EmitterWithoutSlotsNeverSpawnsButDrawsOncePerUpdate) {
    const int rates[] = {firetest::kRatePerSlot - 1, 1, 0, -40};
    for (int rate : rates) {
        SCOPED_TRACE(rate);
        randomRestart();
        float at[3] = {0.0f, 0.0f, 0.0f};
        r_emt e(at, rate);
        EXPECT_EQ(e.numFlames, 0);
        for (int update = 1; update <= 3000; ++update) {
            e.r_emt_update(0.005f);
        }
        EXPECT_EQ(randomDrawCount(), 3000u);
        EXPECT_EQ(e.lastSpawn, 0);
        EXPECT_EQ(e.tick, 3000);
    }
}

// Two slots (rate 20 in the cloth programs' build, 50 in the fire scene's): never more than two
// live particles, and the third spawn overwrites slot 0 although its particle is still alive.
TEST_F(Spawn, RingOfTwoOverwritesItsOldestParticle) {
    const int rate = 2 * firetest::kRatePerSlot;
    float at[3] = {0.0f, 0.0f, 0.0f};
    r_emt e(at, rate);
    ASSERT_EQ(e.numFlames, 2);

    for (int spawn = 1; spawn <= 2; ++spawn) {
        updateUntilSpawn(e, 0.005f);
        ASSERT_EQ(firetest::liveCount(e), spawn);
    }
    const int firstBorn = e.flames[0].born;
    // Until the third spawn both particles live on.
    while (true) {
        const int lastSpawn = e.lastSpawn;
        e.r_emt_update(0.005f);
        ASSERT_LE(firetest::liveCount(e), 2);
        if (e.lastSpawn != lastSpawn) {
            break;
        }
        ASSERT_TRUE(e.flames[0].alive) << "slot 0 died before the third spawn, tick " << e.tick;
    }
    EXPECT_NE(e.flames[0].born, firstBorn);
    EXPECT_EQ(e.flames[0].born, e.tick);
    EXPECT_TRUE(e.flames[1].alive);
    EXPECT_EQ(e.nextFlame, 1);
    EXPECT_EQ(firetest::liveCount(e), 2);
}

}  // namespace
