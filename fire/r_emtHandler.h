#pragma once

#include <vector>

#include "r_emt.h"

// All emitters of a scene, in a fixed number of slots filled in creation order. An emitter's index
// is its slot and never changes; the collection owns the emitters and frees them when destroyed.
class r_emtHandler {
public:
    int maxEmt;                   // number of slots
    int numEmt;                   // emitters created so far; never decreases
    std::vector<r_emt*> emtList;  // exactly maxEmt slots; null past numEmt

    explicit r_emtHandler(int slots);
    ~r_emtHandler();
    r_emtHandler(const r_emtHandler&) = delete;
    r_emtHandler& operator=(const r_emtHandler&) = delete;

    // Appends an emitter at position (three floats, copied); ignored when every slot is taken.
    void r_emtH_create(float* position, int rate);
    void r_emtH_update(float dt);
    // Draws every particle turned towards the eye, with additive blending and no depth writes.
    void r_emtH_draw(float eyeX, float eyeY, float eyeZ);
    // Moves where the emitter's next particles start; ignored for a slot that holds no emitter.
    void r_emtH_setPos(int index, float* position);
    // Stops the emitter's spawning; its live particles finish their lives.
    void r_emtH_fade(int index);
    void r_emtH_invWind();
#if FIRE_EMBERFIELD_VARIANT
    // Whether slot index holds an emitter; false for any index out of range.
    bool r_emtH_exists(int index);
    int r_emtH_getRate(int index);
#else
    // Destroys the emitter and empties its slot; the other indices and numEmt stay.
    void r_emtH_del(int index);
#endif

private:
    // The emitter in slot index, or null when the index is out of range or the slot is empty:
    // the one test of an index that every operation on a slot goes through.
    r_emt* at(int index) const;
};
