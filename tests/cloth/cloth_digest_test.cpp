// emberloom's burning cloth, driven through a script of the keys' actions for 3,000 frames: the
// digest of the whole state (every point, the cloth's settings, every emitter and particle, the
// random stream's position) at each checkpoint must equal the one kept here, on every compiler,
// optimisation level and platform the programs are built for.

#include <gtest/gtest.h>

#include "cloth_scene.h"
#include "random_source.h"
#include "random_source_testing.h"
#include "state_digest.h"

namespace {

std::uint64_t digestOf(const ClothScene& scene) {
    StateDigest d;
    const Cloth& cloth = *scene.cloth;
    for (const clothPoint& p : cloth.points) {
        d.add(p.pos);
        d.add(p.vel);
        d.add(p.force);
        d.add(p.normal);
        d.add(p.pinned);
        d.add(p.burnt);
        d.add(p.burnTime);
        d.add(p.burning);
        d.add(p.emitterIndex);
    }
    d.add(cloth.lastEmitterIndex);
    d.add(cloth.ground);
    d.add(cloth.gravity);
    d.add(cloth.firePos);
    d.add(cloth.wind);
    d.add(cloth.showSprings);
    addEmitters(d, *scene.emitters);
    d.add(randomDrawCount());
    return d.value();
}

TEST(ClothDigest, AScriptedRunEndsInTheKeptStateToTheBit) {
    struct Checkpoint {
        int frame;
        std::uint64_t digest;
    };
    // Taken from a Linux build; a change here is a change of the simulation's results.
    const Checkpoint checkpoints[] = {
        {500, 0x4dfd1843128e51d8ull},
        {1500, 0xd1f9108df725bd8full},
        {3000, 0x83c4915685284ddaull},
    };

    ClothScene scene(1);
    size_t next = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        // What the keys do, at fixed frames: wind on and off, the fire moved to the middle with a
        // new layout, another layout in the wind.
        switch (frame) {
            case 200:
                scene.cloth->wind = true;
                break;
            case 600:
                scene.cloth->wind = false;
                break;
            case 900:
                scene.cloth->setFirePos(190);
                scene.reset(3);
                break;
            case 1800:
                scene.reset(6);
                scene.cloth->wind = true;
                break;
            default:
                break;
        }
        scene.frame();
        if (next < std::size(checkpoints) && frame == checkpoints[next].frame) {
            EXPECT_EQ(StateDigest::hex(digestOf(scene)), StateDigest::hex(checkpoints[next].digest))
                << "frame " << frame;
            ++next;
        }
    }
}

}  // namespace
