// The fire scene driven through a script of keys and mouse movement for 3,000 frames: the digest
// of its state (eye, view and up vectors, the scene's settings, every emitter and particle, the
// random stream's position) at each checkpoint must equal the one kept here, on every compiler,
// optimisation level and platform the programs are built for.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "state_digest.h"

namespace {

void addVec(StateDigest& d, const Vec3& v) {
    d.add(v.x);
    d.add(v.y);
    d.add(v.z);
}

std::uint64_t digestOfScene() {
    using namespace emberfield;
    StateDigest d;
    addVec(d, eyePos);
    addVec(d, eyeDir);
    addVec(d, eyeUp);
    d.add(firePositions);
    d.add(fireX);
    d.add(bigFireLit);
    addEmitters(d, *MyEmtH);
    d.add(randomDrawCount());
    return d.value();
}

using FieldDigest = FieldApp;

TEST_F(FieldDigest, AScriptedRunEndsInTheKeptStateToTheBit) {
    struct Checkpoint {
        int frame;
        std::uint64_t digest;
    };
    // Taken from a Linux build; a change here is a change of the simulation's results.
    const Checkpoint checkpoints[] = {
        {500, 0x545f0757c0d2ba24ull},
        {1500, 0x6ddd70687690f27cull},
        {3000, 0xd46e9adb9556602cull},
    };
    glrec::setRecording(false);

    size_t next = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        switch (frame) {
            case 100:
                press("0");  // wind
                break;
            case 300:
                press("22213");  // move the first fire, light the big one
                emberfield::keyboard('w', 0, 0);
                break;
            case 400:
                emberfield::keyboardUp('w', 0, 0);
                mouse.move(37, -23);  // look right and up
                break;
            case 700:
                press("05666");  // wind off, nine fires above, moved
                emberfield::keyboard('a', 0, 0);
                mouse.move(-120, 64);
                break;
            case 760:
                emberfield::keyboardUp('a', 0, 0);
                break;
            case 1200:
                press("4");  // the big fire fades
                break;
            default:
                break;
        }
        mouse.deliver();
        emberfield::display();
        emberfield::timer(0);
        if (next < std::size(checkpoints) && frame == checkpoints[next].frame) {
            EXPECT_EQ(StateDigest::hex(digestOfScene()), StateDigest::hex(checkpoints[next].digest))
                << "frame " << frame;
            ++next;
        }
    }
}

}  // namespace
