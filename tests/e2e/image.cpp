/*
 * Turns a frame into numbers: one scan applies a colour test to a region's pixels and gathers
 * count, bounding box and centroid. The whole-frame form and the coverage share both go through
 * that scan. The colour tests are stateless thresholds that may overlap: (30, 30, 30) is both grey
 * and smoke.
 */
#include "image.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

Rgb Image::at(int x, int y) const {
    // In a frame 500 wide, (2, 1) starts at byte 1506; x and y must lie inside the frame.
    size_t offset =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return Rgb{rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

PixelStats measure(const Image& image, PixelClass inClass) {
    return measure(image, inClass, Region{0, 0, image.width, image.height});
}

PixelStats measure(const Image& image, PixelClass inClass, Region region) {
    PixelStats stats;
    int x0 = std::max(region.x0, 0);
    int y0 = std::max(region.y0, 0);
    int x1 = std::min(region.x1, image.width);
    int y1 = std::min(region.y1, image.height);
    double sumX = 0;
    double sumY = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!inClass(image.at(x, y))) {
                continue;
            }
            // The first match seeds the box; starting from the default 0 would hold both minimums
            // at 0.
            if (stats.count == 0) {
                stats.minX = stats.maxX = x;
                stats.minY = stats.maxY = y;
            }
            stats.minX = std::min(stats.minX, x);
            stats.maxX = std::max(stats.maxX, x);
            stats.minY = std::min(stats.minY, y);
            stats.maxY = std::max(stats.maxY, y);
            sumX += x;
            sumY += y;
            ++stats.count;
        }
    }
    if (stats.count > 0) {
        stats.meanX = sumX / stats.count;
        stats.meanY = sumY / stats.count;
    }
    return stats;
}

double coverage(const Image& image, PixelClass inClass, Region region) {
    // The area is taken before clamping, so a region half outside the frame reaches at most 0.5.
    long area = static_cast<long>(region.x1 - region.x0) * (region.y1 - region.y0);
    return area > 0 ? static_cast<double>(measure(image, inClass, region).count) / area : 0.0;
}

bool isFire(Rgb c) {
    return c.r >= 140 && c.g >= 24;
}

// No pixel is both cloth and fire: red of 140 would need blue above 280.
bool isClothBlue(Rgb c) {
    return c.b >= 60 && c.b > 2 * c.r && c.b > 2 * c.g;
}

bool isSpringRed(Rgb c) {
    return c.r >= 60 && c.g <= 8 && c.b <= 8;
}

bool isLit(Rgb c) {
    return c.r + c.g + c.b > 30;
}

bool isGrey(Rgb c) {
    int low = std::min({c.r, c.g, c.b});
    int high = std::max({c.r, c.g, c.b});
    return low >= 25 && high - low <= 12;
}

bool isSmoke(Rgb c) {
    int low = std::min({c.r, c.g, c.b});
    int high = std::max({c.r, c.g, c.b});
    return low >= 10 && high < 140 && high - low <= 6;
}

}  // namespace e2e
