// Images of each format come back as RGBA, bottom row first; broken and hostile ones give one
// error and no image.

#include <gtest/gtest.h>

#include <cstdlib>

#include "image_loader.h"
#include "model_fixtures.h"
#include "test_images.h"

namespace {

using models::Image;

// The name does three jobs: it picks the encoder, becomes the file extension and ends the test's
// name.
struct Format {
    const char* name;
    int tolerance;  // JPEG is lossy
};

class ImageFormats : public testing::TestWithParam<Format> {};

TEST_P(ImageFormats, DecodesEveryPixelBottomRowFirst) {
    // At three bytes a pixel a row takes 9 bytes, which BMP pads to 12, so a decoder that
    // overlooks the padding misreads the second row.
    constexpr int kWidth = 3;  // rows of an odd number of bytes
    constexpr int kHeight = 2;
    model_fixtures::ScratchFolder folder;
    const std::string path = folder.write(std::string("image.") + GetParam().name,
                                          test_images::encode(GetParam().name, kWidth, kHeight));
    std::string error;
    const std::optional<Image> image = models::loadImage(path, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, kWidth);
    ASSERT_EQ(image->height, kHeight);
    // Asserted rather than expected, because the loop below indexes the buffer by these sizes: 3 x
    // 2 x 4 = 24 bytes.
    ASSERT_EQ(image->rgba.size(), std::size_t{kWidth * kHeight * 4});
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            // The loaded row 0 is compared with source row 1, the last one, so an image left top
            // row first fails here.
            const test_images::Rgb want = test_images::pixel(x, kHeight - 1 - row);
            const unsigned char* got = &image->rgba[std::size_t((row * kWidth + x) * 4)];
            const int tolerance = GetParam().tolerance;
            EXPECT_NEAR(got[0], want.r, tolerance) << x << "," << row;
            EXPECT_NEAR(got[1], want.g, tolerance) << x << "," << row;
            EXPECT_NEAR(got[2], want.b, tolerance) << x << "," << row;
            // The source pixels have no alpha, so it must come back fully opaque, exactly so even
            // for JPEG.
            EXPECT_EQ(got[3], 255);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loader, ImageFormats,
                         testing::Values(Format{"png", 0}, Format{"bmp", 0}, Format{"tga", 0},
                                         Format{"jpg", 40}),
                         [](const testing::TestParamInfo<Format>& info) {
                             // GoogleTest needs names that are unique and made of letters, digits
                             // or underscores; a new format's name must keep to that.
                             return std::string(info.param.name);
                         });

// A BMP header: the file and info headers for a 24-bit image of the given size, no pixels.
std::string bmpHeader(int width, int height) {
    // 14 bytes of file header and 40 of info header; fields not set below stay zero, which for the
    // compression field means uncompressed.
    std::string h(54, '\0');
    // Stores the value low byte first, as BMP expects: 54 becomes 36 00 00 00 in hex.
    const auto put32 = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    h[0] = 'B';
    h[1] = 'M';
    // Unsigned arithmetic keeps this defined: 26755 x 26755 x 3 + 54 = 2147490129 is past the int
    // maximum but fits 32 bits, and a negative width just wraps.
    put32(2, 54u + std::uint32_t(width) * std::uint32_t(height) * 3u);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    h[26] = 1;   // planes
    h[28] = 24;  // bits per pixel
    return h;
}

// A JPEG whose one Huffman table claims 16 x 19 = 304 codes, more than a table holds.
std::string jpegWithOversizedTable() {
    std::string j = "\xFF\xD8\xFF\xC4";
    // The explicit length keeps the trailing zero byte, at which a plain literal would end.
    j += std::string("\x01\x33\x00", 3);  // segment length 307, DC table 0
    // One count for each code length from 1 to 16 bits, each 0x13 = 19.
    j += std::string(16, '\x13');
    j += std::string(304, '\x01');
    return j + "\xFF\xD9";
}

TEST(ImageBadInput, EachGivesOneErrorAndNoImage) {
    const std::string png = test_images::encode("png", 4, 4);
    const struct {
        const char* what;
        std::string bytes;
        const char* errorPart;
    } cases[] = {
        {"empty", "", "empty"},
        {"ten bytes of a PNG", png.substr(0, 10), "not an image"},
        {"PNG cut in half", png.substr(0, png.size() / 2), "cannot decode"},
        {"2 GB BMP header, no pixels", bmpHeader(26755, 26755), "not between 1 and 8192 pixels"},
        {"2 GB BMP header in ten bytes", bmpHeader(26755, 26755).substr(0, 10), "not an image"},
        {"BMP header, pixels missing", bmpHeader(64, 64) + "abc", "cut short"},
        {"negative BMP width", bmpHeader(-5, 4), "not between 1 and 8192"},
        {"TGA cut short", test_images::encode("tga", 8, 8).substr(0, 60), "cut short"},
        {"JPEG cut short", test_images::encode("jpg", 16, 16).substr(0, 200), "cannot decode"},
        {"JPEG Huffman table too long", jpegWithOversizedTable(), "Huffman table"},
        {"text", "v 1 2 3\nf 1 2 3\n", "not an image"},
    };
    model_fixtures::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.write("bad.img", c.bytes);
        // Declared inside the loop, so one case's message cannot satisfy the next case's checks.
        std::string error;
        EXPECT_FALSE(models::loadImage(path, &error));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message opens with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    std::string error;
    // Nothing was written under this name, so the failure comes from opening the file, before any
    // decoding.
    EXPECT_FALSE(models::loadImage(folder.file("none.png"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
