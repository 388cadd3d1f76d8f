// The compiled parts of the header-only libraries the models use, built here on every platform
// from the same headers, so the desktop, Windows and web builds read with the same code.

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

// Only the formats the models' textures come in. The pixel limit is the loader's own
// (kMaxImageSide), checked again inside stb_image for formats whose header it reads late.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
