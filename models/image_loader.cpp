/*
 * Turns an image file's bytes into RGBA rows, bottom row first. loadImage reads a file and
 * decodeImage takes bytes already in memory; both end in decode, which checks the byte count, the
 * JPEG tables and the header's dimensions, in that order, before stb_image decodes any pixels.
 * Decoding then goes through BoundedReader, so a truncated file is noticed even when stb_image
 * reports success. A refusal returns no image and one message that starts with the path or label.
 */
#include "image_loader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <stb_image.h>

#include "jpeg_tables.h"
#include "printable_text.h"

namespace models {

namespace {

// The file's bytes as stb_image reads them. stb_image fills what a file lacks with zeros rather
// than fail (a BMP or TGA cut short decodes "successfully"), so a read past the end is noted: a
// whole image is never read beyond its last byte.
struct BoundedReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;
    bool pastEnd = false;

    static int read(void* user, char* out, int wanted) {
        auto* r = static_cast<BoundedReader*>(user);
        // at never exceeds size, so the subtraction cannot wrap. A short count is normal: with 10
        // bytes left and 128 wanted, 10 are returned, and only a further read that gets nothing
        // sets pastEnd.
        const std::size_t n = std::min(static_cast<std::size_t>(wanted), r->size - r->at);
        if (n == 0) {
            r->pastEnd = true;
        }
        std::memcpy(out, r->bytes + r->at, n);
        r->at += n;
        return static_cast<int>(n);
    }
    // stb_image passes a negative n to step back, which stops at the first byte. Skipping exactly
    // to the end is allowed; only a longer skip marks the file as cut short.
    static void skip(void* user, int n) {
        auto* r = static_cast<BoundedReader*>(user);
        if (n < 0 && static_cast<std::size_t>(-n) > r->at) {
            r->at = 0;
        } else if (n > 0 && static_cast<std::size_t>(n) > r->size - r->at) {
            r->pastEnd = true;
            r->at = r->size;
        } else {
            r->at = static_cast<std::size_t>(static_cast<long long>(r->at) + n);
        }
    }
    static int eof(void* user) {
        const auto* r = static_cast<BoundedReader*>(user);
        return r->at >= r->size ? 1 : 0;
    }
};

std::optional<Image> decode(const unsigned char* bytes, std::size_t size, const std::string& label,
                            std::string* error) {
    const auto fail = [&](const std::string& reason) -> std::optional<Image> {
        if (error) {
            *error = label + ": " + printableText(reason);
        }
        return std::nullopt;
    };
    if (size == 0) {
        return fail("the image is empty");
    }
    if (size > kMaxImageFileBytes) {
        return fail("the image file is larger than " + std::to_string(kMaxImageFileBytes >> 20) +
                    " MiB");
    }
    // This precedes the header query too, because stb_image can process Huffman tables on its way
    // to a JPEG's dimensions.
    if (!jpegHuffmanTablesFit(bytes, size)) {
        return fail("cannot decode it (a JPEG Huffman table of more than 256 codes)");
    }
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        return fail(std::string("not an image it can read (") + stbi_failure_reason() + ")");
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return fail("its size, " + std::to_string(width) + " x " + std::to_string(height) +
                    ", is not between 1 and " + std::to_string(kMaxImageSide) + " pixels a side");
    }
    BoundedReader reader{bytes, size};
    const stbi_io_callbacks callbacks{BoundedReader::read, BoundedReader::skip, BoundedReader::eof};
    // STBI_rgb_alpha gives four bytes per pixel whatever the file holds; channels only receives
    // the file's own count. The largest accepted image takes 8192 * 8192 * 4 bytes, or 256 MiB.
    unsigned char* pixels =
        stbi_load_from_callbacks(&callbacks, &reader, &width, &height, &channels, STBI_rgb_alpha);
    if (!pixels) {
        return fail(std::string("cannot decode it (") + stbi_failure_reason() + ")");
    }
    if (reader.pastEnd) {
        stbi_image_free(pixels);
        return fail("cannot decode it (the file is cut short)");
    }
    Image image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(height));
    // stb_image gives the top row first; GL's first row is the bottom one.
    for (int y = 0; y < height; ++y) {
        // With height 3, source row 0 lands in row 2 and source row 2 in row 0.
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(height - 1 - y),
                    pixels + row * static_cast<std::size_t>(y), row);
    }
    stbi_image_free(pixels);
    return image;
}

}  // namespace

std::optional<Image> decodeImage(const unsigned char* bytes, std::size_t size, std::string* error) {
    return decode(bytes, size, "image", error);
}

std::optional<Image> loadImage(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) {
        // Read in bounded pieces: the file's size is never trusted before it is read.
        char buffer[1 << 16];
        // The last, partial piece fails the read but has a nonzero gcount, so its bytes are kept;
        // the next read gets none and ends the loop.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.insert(bytes.end(), buffer, buffer + in.gcount());
            if (bytes.size() > kMaxImageFileBytes) {
                // One piece over the limit is enough, as decode then refuses the size.
                break;
            }
        }
    }
    // Running into the end sets eofbit along with failbit, so only a failure without eofbit is an
    // error here.
    if (!in && !in.eof()) {
        if (error) {
            *error = path + ": cannot open or read the file";
        }
        return std::nullopt;
    }
    return decode(bytes.data(), bytes.size(), path, error);
}

}  // namespace models
