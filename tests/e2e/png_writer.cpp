/*
 * Encodes an image of packed 8-bit RGB rows as a PNG file through libpng's write sequence: make
 * the two structs, attach the open file, set the header, then write the rows from the top down and
 * the end. The file handle closes itself on every return, while the libpng structs are destroyed
 * by hand on each path that leaves after making them.
 */
#include "png_writer.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <png.h>

namespace e2e {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // An error here is dropped, also the one a bare file name may give with its empty parent:
    // fopen decides whether the path is usable.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor is created below this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Rows have no padding: in an image 640 wide, row 2 starts at byte 2 * 640 * 3 = 3840. The
        // cast comes first so that the product is computed in size_t, not int.
        png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * image.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace e2e
