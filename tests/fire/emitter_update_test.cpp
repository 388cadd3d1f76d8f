// Ageing and motion of particles: the update after a spawn, the smoke change and the end of life.

#include <memory>
#include <vector>

#include "fire_test_support.h"

namespace {

constexpr float kDt = 0.005f;
constexpr float kDrag = 0.1f;
constexpr float kFlameMass = 0.1f;

// A fresh emitter whose first update spawns one particle into slot 0 (the stream's first number
// passes the first tick's test); it is then faded, so that no later spawn can overwrite it.
class Particle : public firetest::FireTest {
protected:
    float at[3] = {0.25f, -1.5f, 2.0f};
    std::unique_ptr<r_emt> e;
    std::vector<int> spawnDraws;

    const r_emt::r_flame& spawnAndFade(bool wind) {
        randomRestart();
        spawnDraws = stream.peek(12);
        e = std::make_unique<r_emt>(at, 600);
        e->wind = wind;
        e->r_emt_update(kDt);
        e->r_emt_fade();
        return e->flames[0];
    }
    void update() { e->r_emt_update(kDt); }
    void updateUntilAge(const r_emt::r_flame& f, int age) {
        while (e->tick - f.born < age) {
            update();
        }
    }
};

// A particle has age 0 in the update that spawns it and is already pushed and moved in it.
TEST_F(Particle, IsMovedInTheUpdateThatSpawnsIt) {
    for (bool wind : {false, true}) {
        SCOPED_TRACE(wind ? "wind" : "calm");
        const r_emt::r_flame& f = spawnAndFade(wind);
        const firetest::ExpectedSpawn s = firetest::expectedSpawn(spawnDraws, at, 600);
        ASSERT_TRUE(f.alive);

        const float fx = wind ? 0.005f / (kFlameMass * kFlameMass) : 0.0f;
        const float vx = s.vel[0] + kDt * (fx - kDrag * s.vel[0]) / kFlameMass;
        const float vy = s.vel[1] + kDt * ((0.0f - kDrag * s.vel[1]) / kFlameMass + 9.81f);
        const float vz = s.vel[2] + kDt * (0.0f - kDrag * s.vel[2]) / kFlameMass;
        EXPECT_FLOAT_EQ(f.force[0], fx);
        EXPECT_EQ(f.force[1], 0.0f);
        EXPECT_EQ(f.force[2], 0.0f);
        EXPECT_FLOAT_EQ(f.vel[0], vx);
        EXPECT_FLOAT_EQ(f.vel[1], vy);
        EXPECT_FLOAT_EQ(f.vel[2], vz);
        EXPECT_FLOAT_EQ(f.pos[0], s.pos[0] + kDt * vx);
        EXPECT_FLOAT_EQ(f.pos[1], s.pos[1] + kDt * vy);
        EXPECT_FLOAT_EQ(f.pos[2], s.pos[2] + kDt * vz);
        EXPECT_FLOAT_EQ(f.size, 0.15f + 0.00015f);
        EXPECT_FALSE(f.smoke);
    }
}

TEST_F(Particle, LivesThroughAgeEqualToLifeAndDiesAfterWithoutMoving) {
    const r_emt::r_flame& f = spawnAndFade(false);
    ASSERT_TRUE(f.alive);
    updateUntilAge(f, f.life - 1);

    r_emt::r_flame before = f;
    update();
    ASSERT_EQ(e->tick - f.born, f.life);
    EXPECT_TRUE(f.alive);
    EXPECT_NE(f.pos[1], before.pos[1]);
    EXPECT_NE(f.vel[1], before.vel[1]);

    before = f;
    update();
    EXPECT_FALSE(f.alive);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f.pos[k], before.pos[k]) << k;
        EXPECT_EQ(f.vel[k], before.vel[k]) << k;
    }
    EXPECT_EQ(firetest::liveCount(*e), 0);
}

// In the update in which a flame turns to smoke, its size, vertical speed and mass change before
// that update's forces and motion, and smoke's downward force already acts in it.
TEST_F(Particle, TurnsToSmokeBeforeTheForcesOfThatUpdate) {
    for (bool wind : {false, true}) {
        SCOPED_TRACE(wind ? "wind" : "calm");
        const r_emt::r_flame& f = spawnAndFade(wind);
        updateUntilAge(f, f.smokeAt);
        EXPECT_FALSE(f.smoke);
        EXPECT_NEAR(f.size, 0.15f + static_cast<float>(f.smokeAt + 1) * 0.00015f, 1e-5f);

        const r_emt::r_flame before = f;
        update();
        ASSERT_TRUE(f.smoke);
        EXPECT_EQ(f.size, 0.35f);
        const float m = kFlameMass / 1.25f;
        EXPECT_EQ(f.mass, m);
        EXPECT_FLOAT_EQ(f.mass, 0.08f);

        const float fx = wind ? 0.005f / (m * m) : 0.0f;
        EXPECT_FLOAT_EQ(f.force[0], fx);
        EXPECT_FLOAT_EQ(f.force[1], -0.05f);
        EXPECT_EQ(f.force[2], 0.0f);
        if (wind) {
            EXPECT_NEAR(fx / m, 9.77f, 0.01f);  // smoke drifts about twice as hard as a flame
        }
        const float halfVy = before.vel[1] / 2.0f;
        const float vx = before.vel[0] + kDt * (fx - kDrag * before.vel[0]) / m;
        const float vy = halfVy + kDt * ((-0.05f - kDrag * halfVy) / m + 9.81f);
        EXPECT_FLOAT_EQ(f.vel[0], vx);
        EXPECT_FLOAT_EQ(f.vel[1], vy);
        EXPECT_FLOAT_EQ(f.pos[0], before.pos[0] + kDt * vx);
        EXPECT_FLOAT_EQ(f.pos[1], before.pos[1] + kDt * vy);

        // Smoke keeps its size and mass from then on.
        update();
        EXPECT_TRUE(f.smoke);
        EXPECT_EQ(f.size, 0.35f);
        EXPECT_EQ(f.mass, m);
    }
}

}  // namespace
