#pragma once

// Where the pointer can be held. The camera asks for one fixed park point in window pixels; a
// window that is smaller than the camera expects, or partly off the screen, may not show that
// point, and a pointer sent there leaves the window (or is stopped at the screen's edge), so its
// movement is lost. Each platform's pointer layer parks where this function says instead and
// keeps reporting positions relative to the point asked for.

// A rectangle of pixels: top-left corner and size, x to the right and y downward.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ParkPoint {
    int x = 0;  // window pixels
    int y = 0;
};

// The point to park at, in window pixels, for a wanted point (wantX, wantY) in window pixels, a
// window whose area is given in screen pixels and the screen's area: the wanted point if it lies
// in the visible part of the window (where window and screen overlap), else the centre of that
// part. The wanted point again when nothing of the window is visible: no place is better then.
ParkPoint choosePark(int wantX, int wantY, PixelRect window, PixelRect screen);
