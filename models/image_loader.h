#pragma once

// Images (PNG, JPEG, BMP, TGA) decoded through stb_image into RGBA rows, bottom row first as
// glTexImage2D takes them. A file too large, cut short or not an image gives one error and no
// image; its header's size is checked before any pixel memory is taken.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace models {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4 bytes, bottom row first
};

// The largest side and file accepted; beyond them an image is refused, not decoded.
constexpr int kMaxImageSide = 8192;
constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// On failure, *error (when given) says why, starting with the file's path ("image" for bytes).
std::optional<Image> loadImage(const std::string& path, std::string* error = nullptr);
std::optional<Image> decodeImage(const unsigned char* bytes, std::size_t size,
                                 std::string* error = nullptr);

}  // namespace models
