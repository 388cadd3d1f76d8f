#pragma once

// Shared pieces of the emitter tests. Every test file here is compiled once against each variant
// of the fire library; FIRE_EMBERFIELD_VARIANT tells which one is being tested.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gl_recorder.h"
#include "r_emt.h"
#include "random_preview.h"
#include "random_source.h"
#include "random_source_testing.h"

namespace firetest {

#if FIRE_EMBERFIELD_VARIANT
constexpr int kRatePerSlot = 25;
constexpr float kFlameCentreAlpha = 0.75f;
#else
constexpr int kRatePerSlot = 10;
constexpr float kFlameCentreAlpha = 0.95f;
#endif

// What a spawn must write, worked out from its draws d[0..11] in their stated order: the spawn
// test, the lifetime, the x pair, the z pair, then the x, y and z velocity pairs.
struct ExpectedSpawn {
    int life;
    int smokeAt;
    float pos[3];
    float vel[3];
};

inline ExpectedSpawn expectedSpawn(const std::vector<int>& d, const float* at, int rate) {
    const float lnRate = std::log(static_cast<float>(rate));
    ExpectedSpawn s{};
    s.life = static_cast<int>((static_cast<float>(d[1]) / 32767.0f + 1.0f) * (lnRate * 100.0f));
    s.smokeAt = s.life / 7;
    s.pos[0] = at[0] + static_cast<float>(d[2] - d[3]) * (lnRate / 10.0f) / 327670.0f;
    s.pos[1] = at[1];
    s.pos[2] = at[2] + static_cast<float>(d[4] - d[5]) * (lnRate / 10.0f) / 327670.0f;
    for (int k = 0; k < 3; ++k) {
        s.vel[k] = static_cast<float>(d[6 + 2 * k] - d[7 + 2 * k]) / 32767.0f;
    }
    return s;
}

inline int liveCount(const r_emt& e) {
    int n = 0;
    for (int i = 0; i < e.numFlames; ++i) {
        n += e.flames[i].alive ? 1 : 0;
    }
    return n;
}

// Every test starts from the stream's first number and an empty GL log.
class FireTest : public ::testing::Test {
protected:
    void SetUp() override {
        randomRestart();
        glrec::reset();
    }

    // Updates e until it spawns (its lastSpawn moves); returns the number of updates used.
    static int updateUntilSpawn(r_emt& e, float dt) {
        const int before = e.lastSpawn;
        int updates = 0;
        while (e.lastSpawn == before && updates < 100000) {
            e.r_emt_update(dt);
            ++updates;
        }
        return updates;
    }

    StreamMirror stream;
};

}  // namespace firetest
