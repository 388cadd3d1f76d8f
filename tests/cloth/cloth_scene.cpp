/*
 * Sets up and drives one cloth with its emitter collection for the tests. Building a scene first
 * restarts the shared random stream and GL recording, so each starts alike. The scene owns both
 * objects, and the cloth keeps a raw pointer to the collection.
 */
#include "cloth_scene.h"

#include <cmath>

#include "gl_recorder.h"
#include "random_source.h"
#include "random_source_testing.h"

ClothScene::ClothScene(int layout) {
    randomRestart();
    glrec::reset();
    emitters = std::make_unique<r_emtHandler>(Cloth::kEmitterSlots);
    cloth = std::make_unique<Cloth>(emitters.get());
    if (layout != 1) {
        reset(layout);
    }
}

void ClothScene::reset(int layout) {
    // The cloth moves to the new collection before the unique_ptr deletes the old one.
    emitters.reset(cloth->resetOnFreshCollection(layout));
}

void ClothScene::step(int n) {
    for (int k = 0; k < n; ++k) {
        cloth->update(Cloth::kFrameStep);
    }
}

void ClothScene::frame(int n) {
    for (int k = 0; k < n; ++k) {
        cloth->update(Cloth::kFrameStep);
        emitters->r_emtH_update(Cloth::kEmitterFrameStep);
    }
}

// Only the points forget their flames; the emitters stay in the collection, so a flame lit
// afterwards takes the next index, not 0.
void ClothScene::douse() {
    for (clothPoint& p : cloth->points) {
        p.burning = false;
        p.emitterIndex = -1;
    }
}

void ClothScene::flatten() {
    for (clothPoint& p : cloth->points) {
        p.pos[2] = 0.0f;
    }
}

// Relies on a new emitter being appended, which makes its index numEmt - 1.
int ClothScene::lightWithEmitter(int i) {
    float at[3] = {0.0f, 0.0f, 0.0f};
    emitters->r_emtH_create(at, 50);
    cloth->lastEmitterIndex = emitters->numEmt - 1;
    point(i).burning = true;
    point(i).emitterIndex = cloth->lastEmitterIndex;
    return cloth->lastEmitterIndex;
}

::testing::AssertionResult allFinite(const Cloth& cloth) {
    for (int i = 0; i < Cloth::kPoints; ++i) {
        const clothPoint& p = cloth.points[i];
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p.pos[k]) || !std::isfinite(p.vel[k]) ||
                !std::isfinite(p.normal[k])) {
                return ::testing::AssertionFailure()
                       << "point " << i << " axis " << k << ": pos " << p.pos[k] << " vel "
                       << p.vel[k] << " normal " << p.normal[k];
            }
        }
    }
    return ::testing::AssertionSuccess();
}
