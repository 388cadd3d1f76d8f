#pragma once

// A fixed, pseudo-random table of lighting set-ups (light, material, light model, modelview,
// normal and vertex) shared by the Mesa probe and the test that compares the layer with it.

#include <cstdint>

namespace lighting_cases {

constexpr int kCount = 2000;
constexpr int kWindow = 64;  // the probe's window and the layer's viewport, square

struct Case {
    float translate[3], rotate[4], scale[3];
    float lightPosition[4], lightAmbient[4], lightDiffuse[4], lightSpecular[4];
    float attenuation[3], spotDirection[3], spotExponent, spotCutoff;
    float ambient[4], diffuse[4], specular[4], emission[4], shininess;
    int localViewer;
    float normal[3], vertex[3];
    bool raster;  // glRasterPos2f(vertex x, y) instead of a point
};

// Every case from one seed, the same on every platform (an LCG and exact float arithmetic).
class Generator {
public:
    Case next() {
        Case c{};
        for (float& v : c.translate)
            v = in(-1.0f, 1.0f);
        c.translate[2] = in(-8.0f, -4.0f);
        c.rotate[0] = in(-180.0f, 180.0f);
        for (int i = 1; i < 4; ++i)
            c.rotate[i] = in(-1.0f, 1.0f);
        for (float& v : c.scale)
            v = in(0.3f, 2.0f);
        for (int i = 0; i < 3; ++i)
            c.lightPosition[i] = in(-5.0f, 5.0f);
        c.lightPosition[3] = unit() < 0.5f ? 0.0f : 1.0f;
        for (int i = 0; i < 4; ++i) {
            c.lightAmbient[i] = in(0.0f, 0.3f);
            c.lightDiffuse[i] = unit();
            c.lightSpecular[i] = unit();
            c.ambient[i] = in(0.0f, 0.5f);
            c.diffuse[i] = in(0.0f, 0.5f);
            c.specular[i] = in(0.0f, 0.5f);
            c.emission[i] = in(0.0f, 0.2f);
        }
        c.attenuation[0] = in(0.5f, 1.5f);
        c.attenuation[1] = in(0.0f, 0.2f);
        c.attenuation[2] = in(0.0f, 0.05f);
        for (float& v : c.spotDirection)
            v = in(-1.0f, 1.0f);
        c.spotExponent = in(0.0f, 10.0f);
        c.spotCutoff = unit() < 0.5f ? 180.0f : in(20.0f, 90.0f);
        c.shininess = in(0.0f, 64.0f);
        c.localViewer = unit() < 0.5f ? 1 : 0;
        for (float& v : c.normal)
            v = in(-1.0f, 1.0f);
        for (float& v : c.vertex)
            v = in(-1.0f, 1.0f);
        c.raster = ++n_ % 4 == 0;
        if (c.raster) {
            // Under the identity, as the programs place their text. Mesa lights a raster
            // position as if the object-space point were in eye space; GL, and the layer, use the
            // eye-space point. The two agree only here (or for directional lights and an infinite
            // viewer).
            c.translate[0] = c.translate[1] = c.translate[2] = 0.0f;
            c.rotate[0] = 0.0f;
            c.scale[0] = c.scale[1] = c.scale[2] = 1.0f;
        }
        return c;
    }

private:
    float unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float in(float lo, float hi) { return lo + (hi - lo) * unit(); }

    std::uint32_t state_ = 12345u;
    int n_ = 0;
};

}  // namespace lighting_cases
