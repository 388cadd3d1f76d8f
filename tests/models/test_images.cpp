/*
 * Builds encoded images in memory whose colours follow from a formula, so a test can decode one
 * and compare it with pixel() at the same place. encode() fills an RGB buffer from pixel() and
 * hands it to stb_image_write, whose output is gathered through append() into the returned string.
 */
#include "test_images.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace test_images {

// Channels stay distinct without wrapping up to x = 4 and y = 3; at x = 5 red would be 290 and
// wrap to 34.
Rgb pixel(int x, int y) {
    return Rgb{static_cast<unsigned char>(40 + 50 * x), static_cast<unsigned char>(30 + 60 * y),
               static_cast<unsigned char>(200 - 20 * (x + y))};
}

namespace {

// stb may deliver one file in several pieces, so each is added to the end.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string encode(const char* format, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixel(x, y);
            const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
            rgb[at] = p.r;
            rgb[at + 1] = p.g;
            rgb[at + 2] = p.b;
        }
    }
    std::string out;
    // Stays 0 for an unknown format, so that throws just as a failed write does.
    int ok = 0;
    if (std::strcmp(format, "png") == 0) {
        ok = stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
    } else if (std::strcmp(format, "bmp") == 0) {
        ok = stbi_write_bmp_to_func(append, &out, width, height, 3, rgb.data());
    } else if (std::strcmp(format, "tga") == 0) {
        ok = stbi_write_tga_to_func(append, &out, width, height, 3, rgb.data());
    } else if (std::strcmp(format, "jpg") == 0) {
        // JPEG is lossy even at quality 100, so decoded colours are only close to pixel().
        ok = stbi_write_jpg_to_func(append, &out, width, height, 3, rgb.data(), 100);
    }
    if (!ok) {
        throw std::runtime_error(std::string("cannot encode ") + format);
    }
    return out;
}

}  // namespace test_images
