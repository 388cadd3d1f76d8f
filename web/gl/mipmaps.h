#pragma once

// gluBuild2DMipmaps' image work, on the CPU: the image scaled to powers of two (each side to
// GLU's nearest one, then both halved while a side is over GL 1.1's largest texture), and
// halved level by level down to 1 x 1, each texel the rounded mean of the two or four below it,
// as GLU computes them. The scaling is a box filter: each new texel is the mean of the old
// texels it covers, weighted by how much of each it covers.

#include "textures.h"

#include <cstdint>
#include <vector>

namespace cpu_gl {

// GLU's nearest power of two: the power below n, or the one above when n's two highest bits are
// both set (3 gives 4, 5 gives 4, 6 gives 8).
int gluNearestPower(int n);

// The levels of an image of width x height texels of `components` bytes (3 or 4), rows padded
// to unpackAlignment, as RGBA (an RGB image's alpha 255).
std::vector<TextureLevel> buildMipmaps(int width, int height, int components,
                                       const std::uint8_t* pixels, int unpackAlignment);

}  // namespace cpu_gl
