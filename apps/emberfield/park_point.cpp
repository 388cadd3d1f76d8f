/*
 * Clips the window to the screen, then keeps the wanted point or falls back to the clipped area's
 * centre.
 */
#include "park_point.h"

#include <algorithm>

ParkPoint choosePark(int wantX, int wantY, PixelRect window, PixelRect screen) {
    // The visible part, in window pixels: [x0, x1) x [y0, y1).
    const int x0 = std::max(window.x, screen.x) - window.x;
    const int y0 = std::max(window.y, screen.y) - window.y;
    const int x1 = std::min(window.x + window.width, screen.x + screen.width) - window.x;
    const int y1 = std::min(window.y + window.height, screen.y + screen.height) - window.y;
    if (x1 <= x0 || y1 <= y0) {
        return ParkPoint{wantX, wantY};
    }
    if (wantX >= x0 && wantX < x1 && wantY >= y0 && wantY < y1) {
        return ParkPoint{wantX, wantY};
    }
    // A 400-pixel-wide window at x = -100 on a screen starting at 0 gives x0 = 100, x1 = 400,
    // centre 250.
    return ParkPoint{x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2};
}
