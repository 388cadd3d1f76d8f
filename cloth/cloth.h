#pragma once

// A square cloth of 20 x 20 point masses joined by springs, which can catch fire, burn through and
// fall apart. Built in two variants from this one source: CLOTH_IGNITE_ON_RESET 1 lights the fire
// position at every reset (emberloom), 0 never lights anything (plainloom): see CMakeLists.txt.
//
// Spaces: simulation space has x along a row (the column number), y down a column (the row number,
// growing downward, the direction of gravity) and z out of the cloth; points start one unit apart.
// It is drawn with y negated. The emitters of burning points live in that drawing space divided
// by kEmitterScale, and the programs scale them back up to draw them.

#ifndef CLOTH_IGNITE_ON_RESET
#error "CLOTH_IGNITE_ON_RESET must be defined by the library target that is linked"
#endif

#include <array>
#include <cstdint>

#include "r_emtHandler.h"

enum springType {
    structural = 0,   // to a direct neighbour along a row or column
    shear = 1,        // to a diagonal neighbour
    bend = 2,         // to the point two steps along a row or column
    bendDiagonal = 3  // to the point two steps along a diagonal
};

struct clothPoint {
    float pos[3];           // position, simulation space, grid units
    float vel[3];           // velocity, grid units per second
    float force[3];         // force gathered in the current step
    float normal[3];        // running average of the unit normals around the point; not unit length
    bool pinned;            // never integrated (the ground still applies)
    bool burnt;             // has burnt through and left the cloth
    std::int32_t burnTime;  // burn checks made while burning
    bool burning;           // on fire
    std::int32_t emitterIndex;  // index of the point's emitter in the collection, -1 for none
};

class Cloth {
public:
    static constexpr bool igniteOnReset = CLOTH_IGNITE_ON_RESET != 0;
    static constexpr int kSide = 20;               // points along a row or a column
    static constexpr int kPoints = kSide * kSide;  // points in the grid, row-major

    // Index of the point in a row and column.
    static constexpr int index(int row, int column) { return row * kSide + column; }

    // The frame of the cloth programs, in seconds of simulated time: one step of the cloth, then
    // one tick of every emitter. The springs' stiffness and the drag are tuned for this step.
    static constexpr float kFrameStep = 0.028f;
    static constexpr float kEmitterFrameStep = 0.005f;
    // Emitter space is the drawing space divided by this.
    static constexpr float kEmitterScale = 15.0f;
    // Slots of the programs' emitter collection: room for the 400 emitters a cloth can make per
    // reset.
    static constexpr int kEmitterSlots = 1000;
    // The layouts that reset lays out, 1 to kLayouts; the programs' keys 1 to kLayouts pick them.
    static constexpr int kLayouts = 8;
    // The fire positions the programs offer: the top right corner (row 0, column 19), where a
    // cloth starts, and a point in the middle (row 9, column 10).
    static constexpr int kCornerFirePos = kSide - 1;
    static constexpr int kMiddleFirePos = 9 * kSide + 10;

    clothPoint points[kPoints];   // the grid: index = row * 20 + column
    float texCoords[kPoints][2];  // (s, t) of each point; fixed by reset
    r_emtHandler* emitters;       // where the emitters of burning points live; not owned
    bool showSprings;             // springs view: the step draws the springs, draw() draws nothing
    std::int32_t
        lastEmitterIndex;  // index of the last emitter created since the reset, -1 for none
    float ground;          // lowest height (largest y) a point may reach
    float gravity;         // acceleration along +y, grid units per second squared
    std::int32_t firePos;  // point that a reset lights when igniteOnReset holds
    bool wind;             // random push of every point towards -z

    // The collection must be empty; the new cloth is in layout 1, ready to step and draw.
    explicit Cloth(r_emtHandler* emitterCollection);

    // Back to the start state in layout 1 to kLayouts (any other value pins nothing). Keeps
    // emitters, showSprings and firePos; the collection must be empty. A firePos off the grid
    // lights nothing.
    void reset(int layout);
    // What the programs' layout keys do: points the cloth at a new, empty collection of
    // kEmitterSlots (the reset numbers its emitters from 0), then resets it in the layout. Returns
    // that collection; the caller owns it, and frees the old one, whose emitters are all gone.
    r_emtHandler* resetOnFreshCollection(int layout);
    // The next reset sets the ground again. A ground above the lower half of the hanging cloth
    // (a value below about 8) squashes many rows onto it in one step, which flings the cloth into
    // stretches where the step is no longer stable and positions grow without bound.
    void setGround(float height);
    // Stored as given; the next reset lights it.
    void setFirePos(int index);

    // One step of dt seconds of simulated time; draws the springs while showSprings is set.
    void update(float dt);
    // Adds the force of one spring on point i (nothing when j is burnt or sits exactly on i).
    void dUpdateForce(int i, int j, springType type);
    void dUpdateVelocity(int i, float dt);
    // Moves an unpinned point and its flame, then holds every point above the ground.
    void dUpdatePosition(int i, float dt);
    // Unit normal of the triangle (c, a, b); zero for a degenerate triangle.
    std::array<float, 3> cross(int c, int a, int b);

    // The burning rule between point i (not burnt) and its direct neighbour j.
    void dBurn(int i, int j);

    // The surface: one batch of lit, blended triangles, holes where points burnt through.
    void draw();
};
