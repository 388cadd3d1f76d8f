#pragma once

// Small images in each format the loader reads, made with stb_image_write.

#include <string>

namespace test_images {

// A width x height RGB image, each pixel's colour from its place (see pixel()), top row first,
// encoded as "png", "bmp", "tga" or "jpg".
std::string encode(const char* format, int width, int height);

// The colour of the pixel in column x of row y, counted from the top.
struct Rgb {
    unsigned char r, g, b;
};
Rgb pixel(int x, int y);

}  // namespace test_images
