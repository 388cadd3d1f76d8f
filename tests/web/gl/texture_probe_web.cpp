// The layer's textures drawn by WebGL in the browser, as GL draws them: the models library's
// texture upload (gluBuild2DMipmaps, GL_LINEAR_MIPMAP_LINEAR) and drawing of a textured material,
// unlit, so each pixel is the texel times white (GL_MODULATE). A 2 x 2 texture magnified over a
// 30 x 30 square shows each texel in its quarter; squeezed into one pixel, GL takes the 1 x 1
// level, the mean of the four. Prints each pixel read and exits 0 when all are as GL says.
// Run by tests/web/browser/textures_are_drawn_as_gl_draws_them.mjs in tests/web/digest.html.

#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model.h"
#include "model_draw.h"
#include "model_textures.h"

namespace {

constexpr int kSize = 64;

// One square of two triangles from (x0, y0) to (x1, y1), texture coordinates 0 to 1.
void addSquare(models::Model& m, float x0, float y0, float x1, float y1) {
    const int base = static_cast<int>(m.positions.size());
    m.positions.insert(m.positions.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    m.texCoords.insert(m.texCoords.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    if (m.normals.empty()) {
        m.normals.push_back({0, 0, 1});
    }
    const auto corner = [base](int i) { return models::Corner{base + i, 0, base + i}; };
    m.groups[0].triangles.push_back({{corner(0), corner(1), corner(2)}, 0});
    m.groups[0].triangles.push_back({{corner(0), corner(2), corner(3)}, 0});
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    emscripten_webgl_make_context_current(emscripten_webgl_create_context("#canvas", &attributes));

    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    gluOrtho2D(0, kSize, 0, kSize);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Bottom row first: red, green; then blue, white.
    const models::Image image{
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    const std::vector<GLuint> textures{models::uploadTexture(image)};
    models::Model model;
    model.materials.push_back(models::Material{});
    model.materials[0].name = "texture";
    model.groups.push_back({"squares", {}});
    addSquare(model, 0, 0, 30, 30);
    addSquare(model, 40, 40, 41, 41);
    models::drawModel(model, textures);
    glFlush();

    std::vector<unsigned char> pixels(kSize * kSize * 4);
    emscripten_glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    struct Probe {
        int x, y;
        int rgb[3];
    };
    // Pixel centres 7.5 and 22.5 fall on the texels' centres (s and t 0.25 and 0.75), where the
    // linear filter takes the texel alone.
    const Probe probes[] = {{7, 7, {255, 0, 0}},       {22, 7, {0, 255, 0}},
                            {7, 22, {0, 0, 255}},      {22, 22, {255, 255, 255}},
                            {40, 40, {128, 128, 128}}, {50, 50, {0, 0, 0}}};
    constexpr int kTolerance = 2;
    int failures = 0;
    for (const Probe& p : probes) {
        const unsigned char* got = &pixels[(p.y * kSize + p.x) * 4];
        bool ok = true;
        for (int c = 0; c < 3; ++c) {
            ok = ok && std::abs(got[c] - p.rgb[c]) <= kTolerance;
        }
        std::printf("%s pixel (%d, %d): %d %d %d, GL: %d %d %d\n", ok ? "ok  " : "FAIL", p.x, p.y,
                    got[0], got[1], got[2], p.rgb[0], p.rgb[1], p.rgb[2]);
        failures += ok ? 0 : 1;
    }
    std::exit(failures == 0 ? 0 : 1);
}
