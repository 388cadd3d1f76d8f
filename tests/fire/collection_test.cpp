// The collection of emitters: creation, forwarding by index, fading, moving, wind, drawing and the
// operations that exist in one build only.

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fire_test_support.h"
#include "live_allocations.h"
#include "r_emtHandler.h"

namespace {

constexpr float kDt = 0.005f;

// Spawn points; the collection takes them as float* and copies them.
float pointA[3] = {0.0f, 0.0f, 0.0f};
float pointB[3] = {5.0f, 1.0f, -2.0f};

using Collection = firetest::FireTest;

TEST_F(Collection, CreateFillsSlotsInOrderAndAFullCollectionIgnoresIt) {
    r_emtHandler h(2);
    ASSERT_EQ(h.emtList.size(), 2u);
    EXPECT_EQ(h.emtList[0], nullptr);
    EXPECT_EQ(h.emtList[1], nullptr);

    h.r_emtH_create(pointA, 600);
    h.r_emtH_create(pointB, 1500);
    r_emt* const first = h.emtList[0];
    r_emt* const second = h.emtList[1];
    float elsewhere[3] = {9.0f, 9.0f, 9.0f};
    h.r_emtH_create(elsewhere, 8000);

    EXPECT_EQ(h.maxEmt, 2);
    EXPECT_EQ(h.numEmt, 2);
    ASSERT_EQ(h.emtList.size(), 2u);
    EXPECT_EQ(h.emtList[0], first);
    EXPECT_EQ(h.emtList[1], second);
    EXPECT_EQ(first->rate, 600);
    EXPECT_EQ(second->rate, 1500);
    EXPECT_EQ(second->pos[0], pointB[0]);
    EXPECT_EQ(second->pos[1], pointB[1]);
    EXPECT_EQ(second->pos[2], pointB[2]);
}

// A collection of no slots, or of a negative number of them, holds nothing and ignores creates.
TEST_F(Collection, CollectionWithoutSlotsStaysEmpty) {
    for (int slots : {0, -3}) {
        SCOPED_TRACE(slots);
        r_emtHandler h(slots);
        h.r_emtH_create(pointA, 600);
        h.r_emtH_update(kDt);
        h.r_emtH_invWind();
        EXPECT_EQ(h.maxEmt, 0);
        EXPECT_EQ(h.numEmt, 0);
        EXPECT_TRUE(h.emtList.empty());
    }
}

// Emitters are updated in slot order on the shared stream: slot 0 takes the first numbers.
TEST_F(Collection, UpdateTicksEveryEmitterInSlotOrder) {
    r_emtHandler h(3);
    h.r_emtH_create(pointA, 600);
    h.r_emtH_create(pointB, 600);
    const std::vector<int> d = stream.peek(13);
    ASSERT_LT(d[0], 600);
    h.r_emtH_update(kDt);

    const r_emt& first = *h.emtList[0];
    const r_emt& second = *h.emtList[1];
    EXPECT_EQ(first.tick, 1);
    EXPECT_EQ(second.tick, 1);
    EXPECT_EQ(first.flames[0].life, firetest::expectedSpawn(d, pointA, 600).life);
    const bool secondSpawns = d[12] < 600;
    EXPECT_EQ(second.lastSpawn, secondSpawns ? 1 : 0);
    EXPECT_EQ(randomDrawCount(), secondSpawns ? 24u : 13u);
}

// A faded emitter never spawns again, still takes one number per update, lets its particles live
// out their lives and ends spent; fading it again changes nothing.
TEST_F(Collection, FadedEmitterStopsSpawningAndItsParticlesDieOut) {
    r_emtHandler h(1);
    h.r_emtH_create(pointA, 8000);
    for (int i = 0; i < 50; ++i) {
        h.r_emtH_update(kDt);
    }
    const r_emt& e = *h.emtList[0];
    const int liveAtFade = firetest::liveCount(e);
    ASSERT_GT(liveAtFade, 5);

    h.r_emtH_fade(0);
    EXPECT_EQ(e.rate, 0);
    const int lastSpawn = e.lastSpawn;
    const int nextFlame = e.nextFlame;
    const int tick = e.tick;
    h.r_emtH_fade(0);
    EXPECT_EQ(e.rate, 0);
    EXPECT_EQ(e.lastSpawn, lastSpawn);
    EXPECT_EQ(e.nextFlame, nextFlame);
    EXPECT_EQ(e.tick, tick);
    EXPECT_EQ(e.numFlames, 8000 / firetest::kRatePerSlot);

    int live = liveAtFade;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t before = randomDrawCount();
        h.r_emtH_update(kDt);
        ASSERT_EQ(randomDrawCount() - before, 1u);
        ASSERT_EQ(e.lastSpawn, lastSpawn);
        ASSERT_EQ(e.nextFlame, nextFlame);
        const int now = firetest::liveCount(e);
        ASSERT_LE(now, live);
        live = now;
    }
    // The longest life at rate 8000 is 1797 ticks.
    EXPECT_EQ(live, 0);
}

// A move leaves the live particles where they are; the next spawn starts at the new point.
TEST_F(Collection, SetPosMovesOnlyWhereTheNextParticlesStart) {
    r_emtHandler h(3);
    h.r_emtH_create(pointA, 8000);
    h.r_emtH_create(pointB, 600);
    for (int i = 0; i < 20; ++i) {
        h.r_emtH_update(kDt);
    }
    const r_emt& e = *h.emtList[0];
    ASSERT_GT(firetest::liveCount(e), 0);
    const std::vector<r_emt::r_flame> particles(e.flames, e.flames + e.numFlames);

    float moved[3] = {-3.5f, 7.25f, 1.125f};
    h.r_emtH_setPos(0, moved);
    EXPECT_EQ(e.pos[0], moved[0]);
    EXPECT_EQ(e.pos[1], moved[1]);
    EXPECT_EQ(e.pos[2], moved[2]);
    EXPECT_EQ(std::memcmp(particles.data(), e.flames, particles.size() * sizeof(r_emt::r_flame)),
              0);
    EXPECT_EQ(h.emtList[1]->pos[0], pointB[0]);

    // Slot 0 updates first, so its spawn takes the next twelve numbers. No time passes, so the
    // new particle stays where it was spawned.
    for (int update = 0; update < 10; ++update) {
        const std::vector<int> d = stream.peek(12);
        const bool spawns = d[0] < (e.tick + 1 - e.lastSpawn) * e.rate;
        h.r_emtH_update(0.0f);
        if (spawns) {
            const r_emt::r_flame& f = e.flames[e.nextFlame - 1];
            const firetest::ExpectedSpawn s = firetest::expectedSpawn(d, moved, 8000);
            EXPECT_EQ(f.born, e.tick);
            EXPECT_FLOAT_EQ(f.pos[0], s.pos[0]);
            EXPECT_EQ(f.pos[1], moved[1]);
            EXPECT_FLOAT_EQ(f.pos[2], s.pos[2]);
            return;
        }
    }
    FAIL() << "rate 8000 must spawn within five ticks";
}

// An index without an emitter is ignored by every per-index operation.
TEST_F(Collection, IndexWithoutAnEmitterIsIgnored) {
    r_emtHandler h(3);
    h.r_emtH_create(pointA, 600);
    const r_emt* const e = h.emtList[0];
    float elsewhere[3] = {9.0f, 9.0f, 9.0f};
    for (int index : {-1, 1, 2, 3}) {
        SCOPED_TRACE(index);
        h.r_emtH_setPos(index, elsewhere);
        h.r_emtH_fade(index);
#if FIRE_EMBERFIELD_VARIANT
        EXPECT_EQ(h.r_emtH_getRate(index), 0);
        EXPECT_FALSE(h.r_emtH_exists(index));
#else
        h.r_emtH_del(index);
#endif
        EXPECT_EQ(h.numEmt, 1);
        EXPECT_EQ(h.emtList[0], e);
        EXPECT_EQ(e->rate, 600);
        EXPECT_EQ(e->pos[0], pointA[0]);
        EXPECT_EQ(h.emtList[1], nullptr);
        EXPECT_EQ(h.emtList[2], nullptr);
    }
}

// Each emitter has its own wind flag; a new emitter starts calm whatever the others are.
TEST_F(Collection, InvWindFlipsEachEmitterAndNewOnesStartCalm) {
    r_emtHandler h(4);
    h.r_emtH_create(pointA, 600);
    h.r_emtH_create(pointB, 600);
    h.r_emtH_invWind();
    EXPECT_TRUE(h.emtList[0]->wind);
    EXPECT_TRUE(h.emtList[1]->wind);

    h.r_emtH_create(pointA, 600);
    EXPECT_FALSE(h.emtList[2]->wind);
    h.r_emtH_invWind();
    EXPECT_FALSE(h.emtList[0]->wind);
    EXPECT_FALSE(h.emtList[1]->wind);
    EXPECT_TRUE(h.emtList[2]->wind);
}

// Additive blending without depth writes around the particles, black emission and depth writes
// after them, also with nothing to draw; one push, translate and pop per live particle.
TEST_F(Collection, DrawBracketsTheParticles) {
    struct Case {
        const char* name;
        int slots;
        int emitters;  // the last one faded before its first update, so it is spent
    };
    const Case cases[] = {{"no slots", 0, 0}, {"empty", 4, 0}, {"three emitters", 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        randomRestart();
        r_emtHandler h(c.slots);
        for (int i = 0; i < c.emitters; ++i) {
            h.r_emtH_create(pointB, 600 + 1000 * i);
        }
        if (c.emitters > 0) {
            h.r_emtH_fade(c.emitters - 1);
        }
        for (int i = 0; i < 40; ++i) {
            h.r_emtH_update(kDt);
        }
        int live = 0;
        for (int i = 0; i < h.numEmt; ++i) {
            live += firetest::liveCount(*h.emtList[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(live > 0, c.emitters > 0);

        glrec::reset();
        h.r_emtH_draw(9.5f, -10.0f, 50.0f);

        const std::vector<glrec::Call>& calls = glrec::calls();
        ASSERT_GE(calls.size(), 4u);
        const glrec::Call& blend = calls[0];
        const glrec::Call& depthOff = calls[1];
        const glrec::Call& emission = calls[calls.size() - 2];
        const glrec::Call& depthOn = calls[calls.size() - 1];
        EXPECT_TRUE(blend.is("glBlendFunc"));
        EXPECT_EQ(blend[0], GL_SRC_ALPHA);
        EXPECT_EQ(blend[1], GL_ONE);
        EXPECT_TRUE(depthOff.is("glDepthMask"));
        EXPECT_EQ(depthOff[0], GL_FALSE);
        EXPECT_TRUE(emission.is("glMaterialfv"));
        EXPECT_EQ(emission[0], GL_FRONT);
        EXPECT_EQ(emission[1], GL_EMISSION);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(emission[2 + k], 0.0) << k;
        }
        EXPECT_TRUE(depthOn.is("glDepthMask"));
        EXPECT_EQ(depthOn[0], GL_TRUE);

        EXPECT_EQ(glrec::count("glBlendFunc"), 1);
        EXPECT_EQ(glrec::count("glDepthMask"), 2);
        EXPECT_EQ(glrec::count("glPushMatrix"), live);
        EXPECT_EQ(glrec::count("glTranslatef"), live);
        EXPECT_EQ(glrec::count("glPopMatrix"), live);
        EXPECT_EQ(glrec::count("glBegin"), live);
#if FIRE_EMBERFIELD_VARIANT
        // One redisplay request per emitter, the spent one included.
        EXPECT_EQ(glrec::count("glutPostRedisplay"), c.emitters);
#else
        EXPECT_EQ(glrec::count("glutPostRedisplay"), 0);
#endif
    }
}

// Everything the collection made goes with it: emitters, their particles, and emitters faded or
// never given a particle slot.
TEST_F(Collection, DestructorFreesEveryEmitter) {
    glrec::setRecording(false);  // the log of GL calls would grow meanwhile
    const std::size_t before = liveAllocations();
    auto h = std::make_unique<r_emtHandler>(6);
    h->r_emtH_create(pointA, 600);
    h->r_emtH_create(pointB, 8000);
    h->r_emtH_create(pointA, 0);  // no particle slots at all
    h->r_emtH_create(pointB, 1500);
    h->r_emtH_fade(3);
    for (int i = 0; i < 100; ++i) {
        h->r_emtH_update(kDt);
    }
    EXPECT_GT(liveAllocations(), before + 4);
    h.reset();
    EXPECT_EQ(liveAllocations(), before);
}

#if FIRE_EMBERFIELD_VARIANT

TEST_F(Collection, ExistsAndGetRateReportFilledSlots) {
    r_emtHandler h(16);
    const int rates[] = {600, 1500, 4000};
    for (int rate : rates) {
        h.r_emtH_create(pointA, rate);
    }
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.r_emtH_exists(i), i < 3);
        EXPECT_EQ(h.r_emtH_getRate(i), i < 3 ? rates[i] : 0);
    }
    h.r_emtH_fade(1);
    EXPECT_EQ(h.r_emtH_getRate(1), 0);
    EXPECT_TRUE(h.r_emtH_exists(1));
}

#else

// A deleted emitter leaves a null slot that every later operation passes over; the other indices
// and numEmt stay, and new emitters still go after the last created one.
TEST_F(Collection, DelEmptiesTheSlotAndKeepsTheOtherIndices) {
    r_emtHandler h(4);
    h.r_emtH_create(pointA, 600);
    h.r_emtH_create(pointB, 8000);
    h.r_emtH_create(pointA, 1500);
    for (int i = 0; i < 30; ++i) {
        h.r_emtH_update(kDt);
    }
    r_emt* const first = h.emtList[0];
    r_emt* const third = h.emtList[2];

    h.r_emtH_del(1);
    EXPECT_EQ(h.emtList[1], nullptr);
    EXPECT_EQ(h.numEmt, 3);
    EXPECT_EQ(h.emtList[0], first);
    EXPECT_EQ(h.emtList[2], third);

    // Only the two remaining emitters take numbers and draw.
    const int firstTick = first->tick;
    const std::vector<int> d = stream.peek(13);
    const bool firstSpawns = d[0] < (first->tick + 1 - first->lastSpawn) * first->rate;
    const int thirdTest = firstSpawns ? 12 : 1;
    const bool thirdSpawns = d[thirdTest] < (third->tick + 1 - third->lastSpawn) * third->rate;
    const std::uint64_t before = randomDrawCount();
    h.r_emtH_update(kDt);
    EXPECT_EQ(first->tick, firstTick + 1);
    EXPECT_EQ(third->tick, firstTick + 1);
    EXPECT_EQ(randomDrawCount() - before,
              static_cast<std::uint64_t>(thirdTest + (thirdSpawns ? 12 : 1)));
    h.r_emtH_invWind();
    h.r_emtH_setPos(1, pointB);
    h.r_emtH_fade(1);
    h.r_emtH_del(1);
    glrec::reset();
    h.r_emtH_draw(0.0f, 0.0f, 10.0f);
    EXPECT_EQ(glrec::count("glPushMatrix"),
              firetest::liveCount(*first) + firetest::liveCount(*third));
    EXPECT_TRUE(first->wind);

    h.r_emtH_create(pointB, 50);
    EXPECT_EQ(h.numEmt, 4);
    EXPECT_NE(h.emtList[3], nullptr);
    EXPECT_EQ(h.emtList[1], nullptr);
}

#endif

}  // namespace
