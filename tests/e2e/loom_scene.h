#pragma once

// What the emberloom window shows, judged loosely from one frame. The camera never moves, so the
// cloth's place on screen is fixed: hanging whole from its top row it covers about x 135..362 and
// y 129..399 of the 500 x 500 window, and the ground is near y 430.

#include "image.h"

namespace e2e {

// Layout 1: the whole cloth hangs from its top row, nothing lies on the ground.
bool wholeClothHangs(const Image& frame);
// Layout 2: pinned at both top corners and the top middle; the top edge sags between the pins.
bool sagsBetweenThreePins(const Image& frame);
// Layout 3: pinned at the two top corners; the top edge sags deep in the middle.
bool sagsBetweenTopCorners(const Image& frame);
// Layout 4: pinned at the top right corner only; the top left part has fallen away.
bool hangsFromOneCorner(const Image& frame);
// Layout 5: a hole across the left half, halfway down.
bool hasLeftHole(const Image& frame);
// Layout 6: a hole on the left halfway down and one on the right higher up.
bool hasTwoHoles(const Image& frame);
// Layout 7: cut across; the upper half hangs, the lower half lies on the ground.
bool isCutInTwo(const Image& frame);
// Layout 8: pinned along its right edge; the top left corner has dropped.
bool hangsFromRightEdge(const Image& frame);

// With the wind on, the cloth is pushed away from the eye and looks much shorter.
bool isBlownAway(const Image& frame);

// The springs view: red lines where the cloth is and no blue surface.
bool showsSpringLines(const Image& frame);
// The surface view: blue surface and no red lines.
bool showsSurface(const Image& frame);

// Fire near the top right corner only (flames rise above the burning point).
bool fireAtCorner(const Image& frame);
// Fire around the cloth's middle (point 190), none near the top right corner.
bool fireNearMiddle(const Image& frame);

}  // namespace e2e
