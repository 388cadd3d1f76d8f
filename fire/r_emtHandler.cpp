/*
 * Keeps a scene's emitters in a fixed array of slots and passes the scene's calls on to them.
 * Creation fills slots from the front, so an emitter's index is the number created before it.
 * Operations on one slot go through at(), whose null turns a bad index or an emptied slot into a
 * no-op or a neutral result. Scene-wide operations walk the slots below numEmt and skip nulls.
 */
#include "r_emtHandler.h"

#include <GL/gl.h>

#include <cassert>
#include <cstddef>

// maxEmt is declared before emtList, so it already holds the clamped count when emtList is sized
// from it.
r_emtHandler::r_emtHandler(int slots)
    : maxEmt(slots > 0 ? slots : 0),
      numEmt(0),
      emtList(static_cast<std::size_t>(maxEmt), nullptr) {}

r_emtHandler::~r_emtHandler() {
    for (r_emt* e : emtList) {
        delete e;
    }
}

r_emt* r_emtHandler::at(int index) const {
    if (index < 0 || index >= numEmt) {
        return nullptr;
    }
    return emtList[static_cast<std::size_t>(index)];
}

void r_emtHandler::r_emtH_create(float* position, int rate) {
    if (numEmt >= maxEmt) {
        return;
    }
    // Slots past numEmt have never been filled; at() can therefore stop at numEmt.
    assert(emtList[static_cast<std::size_t>(numEmt)] == nullptr);
    // If the emitter cannot be allocated, the exception leaves the slot null and numEmt unchanged.
    emtList[static_cast<std::size_t>(numEmt)] = new r_emt(position, rate);
    ++numEmt;
}

void r_emtHandler::r_emtH_update(float dt) {
    for (int i = 0; i < numEmt; ++i) {
        if (r_emt* e = emtList[static_cast<std::size_t>(i)]) {
            e->r_emt_update(dt);
        }
    }
}

void r_emtHandler::r_emtH_draw(float eyeX, float eyeY, float eyeZ) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // With depth writes off, a particle cannot hide another that is drawn after it.
    glDepthMask(GL_FALSE);
    for (int i = 0; i < numEmt; ++i) {
        if (r_emt* e = emtList[static_cast<std::size_t>(i)]) {
            e->r_emt_draw(eyeX, eyeY, eyeZ);
        }
    }
    // Surfaces drawn after the particles rely on a black emission.
    const float noEmission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, noEmission);
    glDepthMask(GL_TRUE);
}

void r_emtHandler::r_emtH_setPos(int index, float* position) {
    if (r_emt* e = at(index)) {
        e->r_emt_setPos(position);
    }
}

void r_emtHandler::r_emtH_fade(int index) {
    if (r_emt* e = at(index)) {
        e->r_emt_fade();
    }
}

void r_emtHandler::r_emtH_invWind() {
    for (int i = 0; i < numEmt; ++i) {
        if (r_emt* e = emtList[static_cast<std::size_t>(i)]) {
            e->r_emt_invWind();
        }
    }
}

#if FIRE_EMBERFIELD_VARIANT
bool r_emtHandler::r_emtH_exists(int index) {
    return at(index) != nullptr;
}

// A result of 0 means either a faded emitter or no emitter; r_emtH_exists tells them apart.
int r_emtHandler::r_emtH_getRate(int index) {
    const r_emt* e = at(index);
    return e ? e->rate : 0;
}
#else
void r_emtHandler::r_emtH_del(int index) {
    if (r_emt* e = at(index)) {
        e->r_emt_del();
        // The emitter is gone, so its pointer must not reach a later update or the destructor. The
        // slot is not refilled: after three creations in three slots, deleting index 1 makes no
        // room for a fourth.
        emtList[static_cast<std::size_t>(index)] = nullptr;
    }
}
#endif
