// Texturing in the layer against GL 1.1's definition: texture objects, the images GL accepts,
// completeness (an incomplete texture draws as if texturing were off), the texture and texture
// coordinates a batch is drawn with, and gluBuild2DMipmaps' levels.

#include "fixed_function.h"
#include "mipmaps.h"
#include "recording_renderer.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A size x size RGBA image, each texel's channels (x, y, x + y, 200).
Bytes image(int width, int height) {
    Bytes out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.insert(out.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), 200});
        }
    }
    return out;
}

struct Layer {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl{renderer, 10, 10};

    GLuint texture() {
        GLuint name = 0;
        gl.genTextures(1, &name);
        gl.bindTexture(GL_TEXTURE_2D, name);
        return name;
    }
    void level(int level, int width, int height) {
        const Bytes texels = image(width, height);
        gl.texImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      texels.data());
    }
    // One triangle, texture coordinates (0, 0), (1, 0), (0, 1); the texture it was drawn with.
    const cpu_gl::Texture* drawn() {
        renderer.draws.clear();
        gl.begin(GL_TRIANGLES);
        const float corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (const auto& c : corners) {
            gl.texCoord(c[0], c[1]);
            gl.vertex(c[0], c[1], 0.0f);
        }
        gl.end();
        gl.flush();
        EXPECT_EQ(renderer.draws.size(), 1u);
        return renderer.draws.empty() ? nullptr : renderer.draws[0].state.texture;
    }
};

TEST(FixedFunctionTextures, ATexturedBatchCarriesTheTextureAndCoordinates) {
    Layer l;
    l.texture();
    l.level(0, 2, 2);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    l.gl.setCap(GL_TEXTURE_2D, true);
    const cpu_gl::Texture* t = l.drawn();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levels[0].rgba, image(2, 2));
    EXPECT_EQ(t->minFilter, static_cast<GLenum>(GL_LINEAR));
    const std::vector<cpu_gl::Vertex>& v = l.renderer.draws[0].vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].s, 1.0f);
    EXPECT_EQ(v[1].t, 0.0f);
    EXPECT_EQ(v[2].s, 0.0f);
    EXPECT_EQ(v[2].t, 1.0f);
}

// GL draws with a texture only while GL_TEXTURE_2D is on and the bound texture is complete: a
// level 0, and with a mipmap minifying filter (GL's initial one) every level down to 1 x 1.
TEST(FixedFunctionTextures, OnlyACompleteEnabledTextureIsDrawn) {
    struct Level {
        int level, width, height;
    };
    struct Case {
        const char* what;
        bool enabled;
        GLenum minFilter;
        std::vector<Level> levels;
        bool drawn;
    };
    const Case cases[] = {
        {"disabled", false, GL_LINEAR, {{0, 2, 2}}, false},
        {"no image", true, GL_LINEAR, {}, false},
        {"level 0 with a linear filter", true, GL_LINEAR, {{0, 4, 2}}, true},
        {"level 0 alone under a mipmap filter", true, GL_NEAREST_MIPMAP_LINEAR, {{0, 4, 2}}, false},
        {"every level", true, GL_LINEAR_MIPMAP_LINEAR, {{0, 4, 2}, {1, 2, 1}, {2, 1, 1}}, true},
        {"a level of the wrong size",
         true,
         GL_LINEAR_MIPMAP_LINEAR,
         {{0, 4, 2}, {1, 2, 2}, {2, 1, 1}},
         false},
        {"a level missing", true, GL_LINEAR_MIPMAP_NEAREST, {{0, 4, 2}, {2, 1, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer l;
        l.texture();
        for (const Level& level : c.levels) {
            l.level(level.level, level.width, level.height);
        }
        l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(c.minFilter));
        l.gl.setCap(GL_TEXTURE_2D, c.enabled);
        EXPECT_EQ(l.drawn() != nullptr, c.drawn);
    }
}

// What GL refuses with an error changes nothing: the texture stays without an image.
TEST(FixedFunctionTextures, RefusedImagesAndParametersChangeNothing) {
    struct Case {
        const char* what;
        GLint level, internalFormat;
        GLsizei width, height;
        GLint border;
        GLenum format, type;
    };
    const Case cases[] = {
        {"a width not a power of two", 0, GL_RGBA, 3, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE},
        {"a border", 0, GL_RGBA, 2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE},
        {"a negative level", -1, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE},
        {"a format not implemented", 0, GL_RGBA, 2, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE},
        {"a type not implemented", 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_FLOAT},
        {"a side over 4096", 0, GL_RGBA, 8192, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE},
    };
    const Bytes texels(8192 * 4 * 4, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer l;
        l.texture();
        l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        l.gl.texImage2D(GL_TEXTURE_2D, c.level, c.internalFormat, c.width, c.height, c.border,
                        c.format, c.type, texels.data());
        l.gl.setCap(GL_TEXTURE_2D, true);
        EXPECT_EQ(l.drawn(), nullptr);
    }
    Layer l;
    l.texture();
    l.level(0, 1, 1);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR);
    l.gl.setCap(GL_TEXTURE_2D, true);
    const cpu_gl::Texture* t = l.drawn();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->magFilter, static_cast<GLenum>(GL_LINEAR));
    EXPECT_EQ(t->wrapS, static_cast<GLenum>(GL_REPEAT));
}

// RGB rows are read with the unpack alignment's padding, and an RGB texel's alpha is 1; an RGB
// internal format drops an RGBA image's alpha.
TEST(FixedFunctionTextures, ImagesAreUnpackedAsGlReadsThem) {
    Layer l;
    l.texture();
    const Bytes rgbRows = {1, 2, 3, 99, 4, 5, 6, 99};  // 1 x 2, rows padded to 4 bytes
    l.gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgbRows.data());
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    l.gl.setCap(GL_TEXTURE_2D, true);
    const cpu_gl::Texture* t = l.drawn();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levels[0].rgba, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));

    const Bytes rgba = {1, 2, 3, 4};
    l.gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(l.drawn()->levels[0].rgba, (Bytes{1, 2, 3, 255}));
}

// A batch has one texture: binding another, or changing the one it has, draws what came before
// with the texture as it was; deleting one tells the renderer, and binds the default texture.
TEST(FixedFunctionTextures, ATextureChangeEndsTheBatch) {
    Layer l;
    const GLuint a = l.texture();
    l.level(0, 1, 1);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const GLuint b = l.texture();
    l.level(0, 1, 1);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    l.gl.setCap(GL_TEXTURE_2D, true);
    const auto triangle = [&l] {
        l.gl.begin(GL_TRIANGLES);
        for (int i = 0; i < 3; ++i) {
            l.gl.vertex(float(i), 0.0f, 0.0f);
        }
        l.gl.end();
    };
    l.renderer.draws.clear();
    l.gl.bindTexture(GL_TEXTURE_2D, a);
    triangle();
    l.gl.bindTexture(GL_TEXTURE_2D, b);
    triangle();
    l.gl.flush();
    ASSERT_EQ(l.renderer.draws.size(), 2u);
    const cpu_gl::Texture* first = l.renderer.draws[0].state.texture;
    EXPECT_NE(first, l.renderer.draws[1].state.texture);

    l.renderer.draws.clear();
    triangle();
    const Bytes red = {255, 0, 0, 255};
    l.gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red.data());
    ASSERT_EQ(l.renderer.draws.size(), 1u);  // drawn before the image changed

    const std::uint64_t id = l.renderer.draws[0].state.texture->id;
    triangle();
    l.gl.deleteTextures(1, &b);
    EXPECT_EQ(l.renderer.draws.size(), 2u);
    EXPECT_EQ(l.renderer.deletedTextures, std::vector<std::uint64_t>{id});
    EXPECT_EQ(l.drawn(), nullptr);  // the default texture, which has no image
}

TEST(FixedFunctionTextures, GlusNearestPowerOfTwo) {
    const int cases[][2] = {{1, 1},  {2, 2},   {3, 4},   {5, 4},     {6, 8},      {7, 8},
                            {10, 8}, {12, 16}, {64, 64}, {100, 128}, {1000, 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(cpu_gl::gluNearestPower(c[0]), c[1]) << c[0];
    }
}

// Each level halves the one above down to 1 x 1, each texel the rounded mean of the 2 x 2 (or,
// along a side already 1, the 2) texels below it; a side that is not a power of two is first
// scaled with a box filter, each texel the mean of what it covers, weighted by the coverage.
TEST(FixedFunctionTextures, Build2DMipmapsMakesEveryLevel) {
    Layer l;
    l.texture();
    const Bytes texels = image(4, 2);
    ASSERT_EQ(
        l.gl.build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels.data()),
        0);
    l.gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    l.gl.setCap(GL_TEXTURE_2D, true);
    const cpu_gl::Texture* t = l.drawn();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->levels.size(), 3u);
    EXPECT_EQ(t->levels[0].rgba, texels);
    // Level 1 (2 x 1): x of (0, 1, 0, 1) is 0.5, rounded up; y of (0, 0, 1, 1) likewise.
    EXPECT_EQ(t->levels[1].rgba, (Bytes{1, 1, 1, 200, 3, 1, 3, 200}));
    // Level 2 (1 x 1), from the two texels of level 1: (1 + 3 + 1) / 2.
    EXPECT_EQ(t->levels[2].rgba, (Bytes{2, 1, 2, 200}));

    // 5 texels become 4, each 1.25 of the old: 0.8 x 0 + 0.2 x 100, 0.6 x 100 + 0.4 x 200, ...
    const Bytes row = {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 50, 0, 0, 0, 250, 0, 0, 0};
    const std::vector<cpu_gl::TextureLevel> levels = cpu_gl::buildMipmaps(5, 1, 4, row.data(), 4);
    ASSERT_EQ(levels.size(), 3u);
    ASSERT_EQ(levels[0].width, 4);
    const Bytes red = {levels[0].rgba[0], levels[0].rgba[4], levels[0].rgba[8], levels[0].rgba[12]};
    EXPECT_EQ(red, (Bytes{20, 140, 110, 210}));
}

TEST(FixedFunctionTextures, Build2DMipmapsRefusesWhatGluRefuses) {
    Layer l;
    l.texture();
    const Bytes texels = image(2, 2);
    EXPECT_EQ(
        l.gl.build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 0, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels.data()),
        GLU_INVALID_VALUE);
    EXPECT_EQ(l.gl.build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 2, 2, GL_RGBA, GL_FLOAT, texels.data()),
              GLU_INVALID_ENUM);
    EXPECT_EQ(
        l.gl.build2DMipmaps(GL_TEXTURE_1D, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels.data()),
        GLU_INVALID_ENUM);
}

}  // namespace
