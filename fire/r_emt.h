#pragma once

// One fire emitter: a fixed ring of flame particles that rise from the emitter's position, turn to
// smoke and die. Built in two variants from this one source: FIRE_EMBERFIELD_VARIANT 0 for the
// cloth programs, 1 for the fire scene (see fire/CMakeLists.txt).

#ifndef FIRE_EMBERFIELD_VARIANT
#error "FIRE_EMBERFIELD_VARIANT must be defined by the library target that is linked"
#endif

class r_emt {
public:
    struct r_flame {
        float pos[3];    // position, scene units
        float vel[3];    // velocity, units per second
        float force[3];  // force of the current update
        float mass;      // 0.1 as a flame, 0.08 as smoke
        float size;      // scale of the drawn fan
        float drag;      // linear drag coefficient
        int born;        // emitter tick at spawn
        int life;        // lifetime in ticks
        int smokeAt;     // age in ticks after which the flame turns to smoke
        bool smoke;      // has turned to smoke
        bool alive;      // the slot holds a live particle
    };

    float pos[3];     // spawn point
    int rate;         // spawn rate given at construction; 0 once faded
    int lastSpawn;    // tick of the most recent spawn
    int numFlames;    // particle slots, fixed for the emitter's life
    r_flame* flames;  // the particle ring, owned
    int nextFlame;    // slot that the next spawn fills
    int tick;         // updates so far
    bool wind;        // wind pushes this emitter's particles towards +x

    r_emt(float* position, int spawnRate);
    ~r_emt();
    r_emt(const r_emt&) = delete;
    r_emt& operator=(const r_emt&) = delete;

    void r_emt_update(float dt);
    void r_emt_createFlame();
    void r_emt_draw(float eyeX, float eyeY, float eyeZ);
    void r_emt_renderParticle(r_flame flame);
    void r_emt_setPos(float* position);
    void r_emt_fade();
    void r_emt_invWind();
#if !FIRE_EMBERFIELD_VARIANT
    // Destroys the emitter itself; the owner must forget its pointer.
    void r_emt_del();
#endif
};
