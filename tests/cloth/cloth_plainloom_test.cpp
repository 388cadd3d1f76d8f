// The variant that never burns.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "cloth_scene.h"
#include "gl_recorder.h"
#include "random_source.h"
#include "random_source_testing.h"

static_assert(!Cloth::igniteOnReset, "built against the cloth that never burns");

// Nothing is lit, so over a long run the cloth's only draws are the wind's, and no emitter is
// ever made.
TEST(ClothPlain, NeverBurnsAndDrawsOnlyForTheWind) {
    for (int layout = 0; layout <= Cloth::kLayouts + 1; ++layout) {
        SCOPED_TRACE(layout);
        ClothScene scene(layout);
        randomRestart();
        scene.step(200);
        EXPECT_EQ(randomDrawCount(), 0u);
        scene.cloth->wind = true;
        scene.step(500);
        EXPECT_EQ(randomDrawCount(), 500u * 400u);
        EXPECT_EQ(scene.emitters->numEmt, 0);
        EXPECT_EQ(scene.cloth->lastEmitterIndex, -1);
        for (const clothPoint& p : scene.cloth->points) {
            EXPECT_FALSE(p.burning);
            EXPECT_EQ(p.burnTime, 0);
        }
    }
}

namespace {
std::uint64_t allocations = 0;
}  // namespace

// Counts every allocation of this test program, to show that the cloth makes none of its own.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The cloth's state lives in fixed arrays inside it; here no emitter is ever made, so a reset, a
// step (springs view and wind included) and a draw must not allocate at all.
TEST(ClothPlain, ResetStepAndDrawDoNotAllocate) {
    ClothScene scene;
    glrec::setRecording(false);
    scene.cloth->showSprings = true;
    const std::uint64_t before = allocations;
    for (int layout = 0; layout <= Cloth::kLayouts + 1; ++layout) {
        scene.cloth->reset(layout);
        scene.cloth->wind = true;
        scene.step(5);
        scene.cloth->draw();
    }
    scene.cloth->showSprings = false;
    scene.cloth->draw();
    EXPECT_EQ(allocations, before);
    glrec::setRecording(true);
}
