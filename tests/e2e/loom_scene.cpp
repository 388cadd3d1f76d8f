/*
 * Judges a frame by how much cloth blue, spring red or fire lies in fixed pixel rectangles. Most
 * shape checks pair a place that must be nearly empty with one that must be well filled, so
 * neither a blank frame nor another shape passes easily. Each check looks at one frame alone and
 * keeps no state, so a caller can repeat it on new frames until it holds.
 */
#include "loom_scene.h"
#include "program_windows.h"

namespace e2e {

namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberloom;

double blue(const Image& frame, Region region) {
    return coverage(frame, isClothBlue, region);
}

// Below the cloth's lowest row when it hangs whole, above the ground.
constexpr Region kBelowHangingCloth{140, 410, 360, 450};
// The left part of the cloth, away from where the first fire starts.
constexpr Region kLeftOfCloth{145, 220, 215, 380};

// Least fire pixels counted as fire: a single flame covers more.
constexpr int kSomeFire = 30;

}  // namespace

bool wholeClothHangs(const Image& frame) {
    // The strip below is 220 x 40 pixels, so under 200 blue ones is about 2%. The cut cloth needs
    // 1000 there, so no frame passes both checks.
    return blue(frame, {145, 132, 320, 140}) >= 0.85 && blue(frame, {150, 220, 320, 380}) >= 0.85 &&
           measure(frame, isClothBlue, kBelowHangingCloth).count < 200;
}

bool sagsBetweenThreePins(const Image& frame) {
    return blue(frame, {165, 132, 225, 150}) < 0.15 && blue(frame, {150, 240, 320, 400}) >= 0.85;
}

bool sagsBetweenTopCorners(const Image& frame) {
    return blue(frame, {215, 132, 285, 200}) < 0.05 && blue(frame, {150, 260, 320, 400}) >= 0.85;
}

bool hangsFromOneCorner(const Image& frame) {
    // The pixel count keeps a frame without cloth, whose corner is empty too, from passing.
    return blue(frame, {140, 132, 230, 250}) < 0.02 && measure(frame, isClothBlue).count > 10000;
}

bool hasLeftHole(const Image& frame) {
    return blue(frame, {145, 258, 225, 282}) < 0.05 && blue(frame, {150, 150, 320, 240}) >= 0.85 &&
           blue(frame, {260, 260, 340, 380}) >= 0.7;
}

bool hasTwoHoles(const Image& frame) {
    return blue(frame, {145, 258, 190, 282}) < 0.05 && blue(frame, {300, 205, 350, 240}) < 0.05 &&
           blue(frame, {150, 140, 320, 190}) >= 0.85;
}

bool isCutInTwo(const Image& frame) {
    return blue(frame, {150, 300, 340, 380}) < 0.02 && blue(frame, {150, 140, 320, 220}) >= 0.85 &&
           measure(frame, isClothBlue, kBelowHangingCloth).count >= 1000;
}

bool hangsFromRightEdge(const Image& frame) {
    return blue(frame, {140, 132, 220, 180}) < 0.02 && blue(frame, {335, 240, 355, 340}) >= 0.7;
}

bool isBlownAway(const Image& frame) {
    PixelStats cloth = measure(frame, isClothBlue);
    // Without the count test a frame with no cloth would pass, as its maxY is 0.
    return cloth.count > 0 && cloth.maxY < 360;
}

bool showsSpringLines(const Image& frame) {
    // Of the region's 11,200 pixels at least 896 must be red and at most 224 blue; the surface
    // check needs 6,720 blue, so the two views exclude each other.
    return coverage(frame, isSpringRed, kLeftOfCloth) >= 0.08 && blue(frame, kLeftOfCloth) <= 0.02;
}

bool showsSurface(const Image& frame) {
    return blue(frame, kLeftOfCloth) >= 0.6 && coverage(frame, isSpringRed, kLeftOfCloth) <= 0.02;
}

bool fireAtCorner(const Image& frame) {
    PixelStats fire = measure(frame, isFire);
    // These are extremes, not means: a single fire pixel left of x 260 or below y 220 fails the
    // check.
    return fire.count >= kSomeFire && fire.minX >= 260 && fire.maxY <= 220;
}

bool fireNearMiddle(const Image& frame) {
    PixelStats fire = measure(frame, isFire);
    // The mean places the fire's bulk and tolerates stray flames, so the strip from x 360 to the
    // right edge is tested separately for any fire at all.
    return fire.count >= kSomeFire && fire.meanX >= 205 && fire.meanX <= 305 && fire.meanY >= 100 &&
           fire.meanY <= 300 &&
           measure(frame, isFire, {360, 0, kWindow.width, kWindow.height}).count == 0;
}

}  // namespace e2e
