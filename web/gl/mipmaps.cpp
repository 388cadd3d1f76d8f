// Scaling and halving images for gluBuild2DMipmaps.

#include "mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cpu_gl {

namespace {

// Turns a client image into a full chain of RGBA levels. buildMipmaps unpacks the rows into a
// tightly packed image, chooses power-of-two sides, resamples once with scaled, and then calls
// halved on the newest level until both sides are 1. Each smaller level therefore starts from
// bytes already rounded, not from the source image.
constexpr int kLargest = 4096;  // GL 1.1's largest texture side (2^12)

// One axis of the box filter: for each new texel, the old texels it covers and how much.
struct Span {
    // weights[i] belongs to old texel first + i.
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    // Dividing each overlap by scale makes a span's weights sum to 1. From 3 texels to 2, scale is
    // 1.5: the first span takes 2/3 of texel 0 and 1/3 of texel 1, the second 1/3 of texel 1 and
    // 2/3 of texel 2.
    const double scale = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double lo = d * scale;
        const double hi = (d + 1) * scale;
        Span& s = out[static_cast<std::size_t>(d)];
        s.first = static_cast<int>(std::floor(lo));
        // The test against from keeps a hi rounded slightly upwards from reaching past the last
        // texel.
        for (int x = s.first; x < from && x < hi; ++x) {
            s.weights.push_back((std::min<double>(x + 1, hi) - std::max<double>(x, lo)) / scale);
        }
    }
    return out;
}

TextureLevel scaled(const TextureLevel& in, int width, int height) {
    if (in.width == width && in.height == height) {
        return in;
    }
    // The filter is separable: a texel's weight is its row weight times its column weight, so each
    // axis is worked out once.
    const std::vector<Span> xs = spans(in.width, width);
    const std::vector<Span> ys = spans(in.height, height);
    TextureLevel out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const Span& sy = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span& sx = xs[static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                double sum = 0.0;
                for (std::size_t j = 0; j < sy.weights.size(); ++j) {
                    const std::size_t row = std::size_t(sy.first + int(j)) * in.width;
                    for (std::size_t i = 0; i < sx.weights.size(); ++i) {
                        const std::size_t texel = row + std::size_t(sx.first) + i;
                        sum += sy.weights[j] * sx.weights[i] * in.rgba[texel * 4 + std::size_t(c)];
                    }
                }
                // Rounds halves up; the clamp keeps floating-point error from wrapping in the cast
                // to a byte.
                const double v = std::floor(sum + 0.5);
                out.rgba[(std::size_t(y) * width + x) * 4 + std::size_t(c)] =
                    static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    return out;
}

// The next level: GLU's rounded means of 2 x 2 texels, or of 2 where a side is already 1.
TextureLevel halved(const TextureLevel& in) {
    // A side above 1 must be even, or its last row or column is left out; the powers of two from
    // buildMipmaps ensure this.
    const int w = std::max(in.width / 2, 1);
    const int h = std::max(in.height / 2, 1);
    const int dx = in.width > 1 ? 1 : 0;
    const int dy = in.height > 1 ? 1 : 0;
    const int count = (dx + 1) * (dy + 1);
    TextureLevel out{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int i, int j) {
                    return int(in.rgba[(std::size_t(2 * y + j) * in.width + 2 * x + i) * 4 + c]);
                };
                // With count 2, one of dx and dy is 0, so at(dx, dy) is the neighbour along the
                // longer side. At least one side must be above 1, as the caller's loop guarantees.
                const int sum =
                    count == 4 ? at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) : at(0, 0) + at(dx, dy);
                out.rgba[(std::size_t(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace

int gluNearestPower(int n) {
    int power = 1;
    for (;;) {
        if (n <= 1) {
            return power;
        }
        // Getting to 3 means the two highest bits were set: 6 shifts to 3 with power 2 and gives
        // 8, while 5 shifts to 2, then 1, and gives 4.
        if (n == 3) {
            return power * 4;
        }
        n >>= 1;
        power *= 2;
    }
}

std::vector<TextureLevel> buildMipmaps(int width, int height, int components,
                                       const std::uint8_t* pixels, int unpackAlignment) {
    TextureLevel image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    const int stride = unpackedRowBytes(width, components, unpackAlignment);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = pixels + std::ptrdiff_t(y) * stride + x * components;
            std::uint8_t* out = image.rgba.data() + (std::size_t(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                out[c] = in[c];
            }
            out[3] = components == 4 ? in[3] : 0xff;
        }
    }
    int w = gluNearestPower(width);
    int h = gluNearestPower(height);
    // Both sides shrink together to keep their ratio: 8192 x 1024 becomes 4096 x 512.
    while (w > kLargest || h > kLargest) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    std::vector<TextureLevel> levels;
    levels.push_back(scaled(image, w, h));
    while (levels.back().width > 1 || levels.back().height > 1) {
        // halved returns a separate image before push_back can reallocate levels, so the reference
        // from back() stays valid while it is read.
        levels.push_back(halved(levels.back()));
    }
    return levels;
}

}  // namespace cpu_gl
