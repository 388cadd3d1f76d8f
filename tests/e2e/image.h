#pragma once

// A screenshot of a window and the loose measures that the tests compare: how many pixels of a
// colour class lie in a region, where their centre is and how far they reach. Never a stored
// image: the renderer's exact output varies between Mesa versions.

#include <cstdint>
#include <vector>

namespace e2e {

struct Rgb {
    int r = 0;  // 0 to 255
    int g = 0;
    int b = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes per pixel, rows from the top

    Rgb at(int x, int y) const;
};

// Half-open pixel rectangle [x0, x1) x [y0, y1), in window coordinates (y down).
struct Region {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

using PixelClass = bool (*)(Rgb);

struct PixelStats {
    int count = 0;     // pixels of the class
    double meanX = 0;  // their centroid; 0 when count is 0
    double meanY = 0;
    int minX = 0;  // their bounding box, inclusive; 0 when count is 0
    int minY = 0;
    int maxX = 0;
    int maxY = 0;

    int spanX() const { return count > 0 ? maxX - minX + 1 : 0; }
    int spanY() const { return count > 0 ? maxY - minY + 1 : 0; }
};

PixelStats measure(const Image& image, PixelClass inClass);
PixelStats measure(const Image& image, PixelClass inClass, Region region);

// The share of region's pixels that are of the class, 0 to 1.
double coverage(const Image& image, PixelClass inClass, Region region);

// Colour classes of the scenes. Flames are bright red, orange or yellow, added onto what is
// behind them (violet over the blue cloth); nothing else in the scenes is that bright in red with
// some green.
bool isFire(Rgb c);
// The lit blue cloth: blue clearly above red and green.
bool isClothBlue(Rgb c);
// The red spring lines: pure red. The dim rims of flames are red too: measure away from them.
bool isSpringRed(Rgb c);
// Anything that is not (nearly) black.
bool isLit(Rgb c);
// The grey frame-rate text: red, green and blue close together, well above black.
bool isGrey(Rgb c);
// Smoke: faint grey, red, green and blue nearly equal.
bool isSmoke(Rgb c);

}  // namespace e2e
