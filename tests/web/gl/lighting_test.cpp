// Lit, transformed vertices against GL's equations, worked here in double precision.

#include "fixed_function.h"
#include "layer_queries.h"
#include "recording_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using D3 = std::array<double, 3>;
using D4 = std::array<double, 4>;
using M4 = std::array<std::array<double, 4>, 4>;  // [row][column]

using cpu_gl::kPi;

M4 identity() {
    M4 m{};
    for (int i = 0; i < 4; ++i) {
        m[i][i] = 1.0;
    }
    return m;
}

// Matrices act on column vectors, so mul(a, b) applied to a vector applies b first and then a. The
// sums are added into r, which therefore has to start at zero.
M4 mul(const M4& a, const M4& b) {
    M4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                r[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return r;
}

D4 mul(const M4& a, const D4& v) {
    D4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            r[i] += a[i][k] * v[k];
        }
    }
    return r;
}

double dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Not std::max: on Windows the GL header brings in windows.h and its max macro.
double atLeastZero(double v) {
    return v > 0.0 ? v : 0.0;
}

// The vector must not be zero, or the division gives NaN. This is why rows of kCases that do not
// rotate still name an axis, (0, 0, 1).
D3 unit(const D3& v) {
    const double l = std::sqrt(dot(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}

// The modelview T(t) R(angle, axis) S(s), each from its textbook form.
M4 modelview(const D3& t, const D4& rot, const D3& s) {
    // The offsets go in the last column, where a point's w of 1 picks them up.
    M4 tm = identity();
    tm[0][3] = t[0];
    tm[1][3] = t[1];
    tm[2][3] = t[2];
    M4 sm = identity();
    sm[0][0] = s[0];
    sm[1][1] = s[1];
    sm[2][2] = s[2];
    const D3 u = unit({rot[1], rot[2], rot[3]});
    const double a = rot[0] * kPi / 180.0;
    // Rodrigues: R v = v cos a + (u x v) sin a + u (u.v)(1 - cos a).
    M4 rm = identity();
    // Column c of the rotation is the image of the basis vector e, and x is u x e. For 90 degrees
    // about z, the first column comes out as (0, 1, 0): the x axis turns onto y.
    for (int c = 0; c < 3; ++c) {
        const D3 e = {c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0};
        const D3 x = {u[1] * e[2] - u[2] * e[1], u[2] * e[0] - u[0] * e[2],
                      u[0] * e[1] - u[1] * e[0]};
        for (int r = 0; r < 3; ++r) {
            // u[c] stands for u.e, since e is 1 in component c and 0 elsewhere.
            rm[r][c] = e[r] * std::cos(a) + x[r] * std::sin(a) + u[r] * u[c] * (1.0 - std::cos(a));
        }
    }
    // The vertex is scaled first, then rotated, then moved, which matches the test's calls to
    // translate, rotate and scale in that order.
    return mul(tm, mul(rm, sm));
}

// (M^-1)^T n for the upper 3x3 of M, with M^-1 found by Gauss-Jordan elimination.
D3 transformNormal(const M4& m, const D3& n) {
    // The left half holds the matrix and the right half the identity. The row steps that reduce
    // the left half to the identity turn the right half into the inverse.
    double a[3][6] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            a[i][j] = m[i][j];
        }
        a[i][3 + i] = 1.0;
    }
    for (int c = 0; c < 3; ++c) {
        // The row with the largest entry in this column becomes the pivot, so a zero on the
        // diagonal of an invertible matrix is never divided by. A matrix that flattens an axis has
        // no inverse, so the scales in kCases must be non-zero.
        int p = c;
        for (int r = c + 1; r < 3; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) {
                p = r;
            }
        }
        std::swap(a[c], a[p]);
        // Copied first, because the loop below overwrites a[c][c] while the rest of the row still
        // needs the old value; f below is a copy for the same reason.
        const double d = a[c][c];
        for (double& x : a[c]) {
            x /= d;
        }
        // The column is cleared above the pivot as well as below it, so no back substitution is
        // needed afterwards.
        for (int r = 0; r < 3; ++r) {
            if (r != c) {
                const double f = a[r][c];
                for (int j = 0; j < 6; ++j) {
                    a[r][j] -= f * a[c][j];
                }
            }
        }
    }
    // Row i of the inverse transposed is column i of the inverse.
    D3 out{};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            out[i] += a[k][3 + i] * n[k];
        }
    }
    // The result is deliberately not brought back to unit length, as GL leaves it so unless
    // GL_NORMALIZE is on. Under the scale of 15 in kCases a unit normal shrinks to 1/15, and the
    // diffuse light fades with it.
    return out;
}

// The defaults are GL's initial values for light 0, so a row of kCases can stop after the last
// member it changes. Rows fill the members by position: a reordering would silently give values to
// the wrong ones.
struct LightSetting {
    D4 position{0.0, 0.0, 1.0, 0.0};  // given under the identity modelview
    D4 ambient{0.0, 0.0, 0.0, 1.0};
    D4 diffuse{1.0, 1.0, 1.0, 1.0};
    D4 specular{1.0, 1.0, 1.0, 1.0};
    D3 attenuation{1.0, 0.0, 0.0};
    D3 spotDirection{0.0, 0.0, -1.0};
    double spotExponent = 0.0;
    // 180 is GL's special value for a light that shines all round, with no cone.
    double spotCutoff = 180.0;
};

// GL's initial material, likewise filled by position from kCases.
struct MaterialSetting {
    D4 ambient{0.2, 0.2, 0.2, 1.0};
    D4 diffuse{0.8, 0.8, 0.8, 1.0};
    D4 specular{0.0, 0.0, 0.0, 1.0};
    D4 emission{0.0, 0.0, 0.0, 1.0};
    double shininess = 0.0;
};

// One drawn point with the transform, material and light it is drawn under. A row that ends after
// its light is lit by light 0 with an infinite viewer.
struct Case {
    const char* name;
    D3 vertex;
    D3 normal;
    D3 translate;
    D4 rotate;  // degrees, axis
    D3 scale;
    MaterialSetting material;
    LightSetting light;
    bool localViewer = false;
    bool lighting = true;
    bool light0 = true;
};

// c = e + a*As + att*spot*(a*Al + max(n.L,0)*d*Dl + f*max(n.H,0)^s*sp*Sl), clamped; f = (n.L > 0).
D4 reference(const Case& k, const D3& eye, const D3& n) {
    const MaterialSetting& m = k.material;
    const LightSetting& l = k.light;
    D4 c{};
    for (int i = 0; i < 3; ++i) {
        // 0.2 is the scene ambient that GL's light model starts with; the test never sets another.
        c[i] = m.emission[i] + m.ambient[i] * 0.2;
    }
    if (k.lighting && k.light0) {
        D3 toLight;
        double att = 1.0;
        // With w = 0 the position is a direction: it is the same from every vertex and is not
        // attenuated.
        if (l.position[3] == 0.0) {
            toLight = unit({l.position[0], l.position[1], l.position[2]});
        } else {
            const D3 d = {l.position[0] / l.position[3] - eye[0],
                          l.position[1] / l.position[3] - eye[1],
                          l.position[2] / l.position[3] - eye[2]};
            const double dist = std::sqrt(dot(d, d));
            toLight = unit(d);
            // In the attenuated row the vertex is at eye (2, 0, -6) and the light at (6, 1, -6),
            // so dist is the root of 17, about 4.123, and att = 1 / (0.5 + 0.825 + 0.85), about
            // 0.46.
            att =
                1.0 / (l.attenuation[0] + l.attenuation[1] * dist + l.attenuation[2] * dist * dist);
        }
        double spot = 1.0;
        if (l.spotCutoff != 180.0) {
            // toLight runs from the vertex to the light and the spot direction away from the
            // light, hence the minus. With a cutoff of 30 degrees the limit is 0.866: the vertex
            // at (0.5, 0, -5) gives 0.995, so spot is 0.995^20, about 0.905, while (4, 0, -5)
            // gives 0.781 and gets 0.
            const double cosine = -dot(toLight, unit(l.spotDirection));
            spot = cosine >= std::cos(l.spotCutoff * kPi / 180.0) ? std::pow(cosine, l.spotExponent)
                                                                  : 0.0;
        }
        const double nl = dot(n, toLight);
        // The eye is at the origin of eye space, so a local viewer lies at minus the vertex; an
        // infinite one lies along +z for every vertex.
        const D3 toEye = k.localViewer ? unit({-eye[0], -eye[1], -eye[2]}) : D3{0.0, 0.0, 1.0};
        const D3 h = unit({toLight[0] + toEye[0], toLight[1] + toEye[1], toLight[2] + toEye[2]});
        // The test on nl cannot be left to the power: with shininess 0, pow returns 1 even for a
        // base of 0, which would light a surface facing away.
        const double highlight = nl > 0.0 ? std::pow(atLeastZero(dot(n, h)), m.shininess) : 0.0;
        // att and spot scale the light's ambient part too, so a vertex outside the cone keeps only
        // emission and scene ambient.
        for (int i = 0; i < 3; ++i) {
            c[i] += att * spot *
                    (m.ambient[i] * l.ambient[i] + atLeastZero(nl) * m.diffuse[i] * l.diffuse[i] +
                     highlight * m.specular[i] * l.specular[i]);
        }
    }
    // Alpha is the material's diffuse alpha alone; neither the light nor the other material
    // colours add to it.
    c[3] = m.diffuse[3];
    // With lighting off the material counts for nothing and the current colour is used, which is
    // white until a program sets it.
    if (!k.lighting) {
        c = {1.0, 1.0, 1.0, 1.0};
    }
    // Clamping comes last, on the finished sum. In the clamped row red is 0.6 + 0.1 + 0.9 = 1.6
    // and becomes 1, green is -2 + 0.1 + 0.9 = -1 and becomes 0, and alpha 1.5 becomes 1.
    for (double& x : c) {
        x = std::clamp(x, 0.0, 1.0);
    }
    return c;
}

void toFloats(const D4& d, float (&f)[4]) {
    for (int i = 0; i < 4; ++i) {
        f[i] = static_cast<float>(d[i]);
    }
}

// Each row gives vertex, normal, translation, rotation, scale, material and light, then the
// optional switches. Empty braces take GL's defaults.
const Case kCases[] = {
    {"GL's defaults: directional light along z, grey material",
     {0.5, -0.25, -3.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {},
     {}},
    {"normal unnormalised under glScalef(15)",
     {0.1, 0.2, 0.0},
     {0.0, 0.6, 0.8},
     {0.0, 0.0, -40.0},
     {30.0, 1.0, 0.0, 0.0},
     {15.0, 15.0, 15.0},
     {},
     {}},
    {"flame: emission, positional light, local viewer",
     {0.2, 1.5, 0.0},
     {0.0, 0.0, 1.0},
     {3.0, -2.0, -30.0},
     {40.0, 0.0, 1.0, 0.0},
     {1.0, 1.0, 1.0},
     {{0.7, 0.25, 0.0, 0.35}, {0.7, 0.25, 0.0, 0.35}, {0.0, 0.0, 0.0, 1.0}, {0.7, 0.25, 0.0, 0.5}},
     {{0.0, 0.0, 10.0, 1.0}},
     true},
    {"specular, infinite viewer, uneven scale",
     {1.0, 0.5, 0.2},
     {0.3, 0.4, 0.9},
     {0.0, 1.0, -8.0},
     {-25.0, 1.0, 2.0, 0.5},
     {2.0, 0.5, 1.0},
     {{0.1, 0.2, 0.3, 1.0}, {0.4, 0.5, 0.6, 0.7}, {0.9, 0.8, 0.7, 1.0}, {0.0, 0.0, 0.0, 1.0}, 20.0},
     {{1.0, 2.0, 3.0, 0.0}, {0.1, 0.1, 0.1, 1.0}, {0.9, 0.9, 0.8, 1.0}, {1.0, 1.0, 1.0, 1.0}}},
    {"specular, local viewer",
     {1.0, 0.5, 0.2},
     {0.3, 0.4, 0.9},
     {0.0, 1.0, -8.0},
     {-25.0, 1.0, 2.0, 0.5},
     {2.0, 0.5, 1.0},
     {{0.1, 0.2, 0.3, 1.0}, {0.4, 0.5, 0.6, 0.7}, {0.9, 0.8, 0.7, 1.0}, {0.0, 0.0, 0.0, 1.0}, 5.0},
     {{1.0, 2.0, 3.0, 0.0}, {0.1, 0.1, 0.1, 1.0}, {0.9, 0.9, 0.8, 1.0}, {1.0, 1.0, 1.0, 1.0}},
     true},
    {"facing away from the light: no diffuse, no specular",
     {0.0, 0.0, -5.0},
     {0.0, 0.0, -1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {{0.3, 0.3, 0.3, 1.0},
      {0.8, 0.8, 0.8, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {0.05, 0.0, 0.0, 1.0},
      10.0},
     {{0.0, 0.0, 1.0, 0.0}, {0.2, 0.3, 0.4, 1.0}}},
    {"attenuated positional light with an ambient part",
     {2.0, 0.0, 0.0},
     {1.0, 0.0, 0.0},
     {0.0, 0.0, -6.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {},
     {{6.0, 1.0, -6.0, 1.0},
      {0.5, 0.5, 0.5, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {0.5, 0.2, 0.05}}},
    {"inside a spot's cone",
     {0.5, 0.0, -5.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {},
     {{0.0, 0.0, 0.0, 1.0},
      {0.3, 0.3, 0.3, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {1.0, 0.0, 0.0},
      {0.0, 0.0, -1.0},
      20.0,
      30.0}},
    {"outside a spot's cone: not even the light's ambient part",
     {4.0, 0.0, -5.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {},
     {{0.0, 0.0, 0.0, 1.0},
      {0.3, 0.3, 0.3, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {1.0, 1.0, 1.0, 1.0},
      {1.0, 0.0, 0.0},
      {0.0, 0.0, -1.0},
      20.0,
      30.0}},
    {"clamped to [0, 1]",
     {0.0, 0.0, -2.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {{0.5, 0.5, 0.5, 1.5}, {0.9, 0.9, 0.9, 1.5}, {0.0, 0.0, 0.0, 1.0}, {0.6, -2.0, 0.0, 1.0}},
     {}},
    {"lighting off: the current colour, white",
     {0.0, 0.0, -2.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {{0.5, 0.5, 0.5, 0.5}, {0.1, 0.1, 0.1, 0.5}},
     {},
     false,
     false},
    {"light 0 off: emission and the scene's ambient only",
     {0.0, 0.0, -2.0},
     {0.0, 0.0, 1.0},
     {0.0, 0.0, 0.0},
     {0.0, 0.0, 0.0, 1.0},
     {1.0, 1.0, 1.0},
     {{0.5, 0.4, 0.3, 0.25}, {0.9, 0.9, 0.9, 0.25}, {0.0, 0.0, 0.0, 1.0}, {0.1, 0.2, 0.3, 1.0}},
     {},
     false,
     true,
     false},
};

// Each row is drawn as a single point through the layer and worked out again by modelview,
// transformNormal and reference; the clip position and colour must agree.
TEST(FixedFunctionLighting, LitTransformedVertexFollowsGlsEquations) {
    // A projection that GLU defines: every case is also checked through it.
    const double fovy = 65.0, aspect = 4.0 / 3.0, zNear = 1.0, zFar = 4000.0;
    // The cotangent of half the field of view. The matrix built from it sends eye z = -zNear to
    // depth -1 and z = -zFar to 1 after the division by w, which the last row makes equal to -z.
    const double f = 1.0 / std::tan(fovy / 2.0 * kPi / 180.0);
    M4 projection{};
    projection[0][0] = f / aspect;
    projection[1][1] = f;
    projection[2][2] = (zFar + zNear) / (zNear - zFar);
    projection[2][3] = 2.0 * zFar * zNear / (zNear - zFar);
    projection[3][2] = -1.0;

    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        RecordingRenderer renderer;
        // A fresh layer for each row, so that no light, material or matrix carries over from the
        // row before.
        cpu_gl::FixedFunction gl(renderer, 640, 480);
        float v[4];
        const LightSetting& l = k.light;
        const MaterialSetting& m = k.material;
        gl.matrixMode(GL_PROJECTION);
        gl.perspective(fovy, aspect, zNear, zFar);
        gl.matrixMode(GL_MODELVIEW);
        // The light has to be given while the modelview is still the identity. After the translate
        // below, the layer would move it, whereas reference takes the row's position and spot
        // direction as eye-space values.
        toFloats(l.position, v);
        gl.light(GL_LIGHT0, GL_POSITION, v);
        toFloats(l.ambient, v);
        gl.light(GL_LIGHT0, GL_AMBIENT, v);
        toFloats(l.diffuse, v);
        gl.light(GL_LIGHT0, GL_DIFFUSE, v);
        toFloats(l.specular, v);
        gl.light(GL_LIGHT0, GL_SPECULAR, v);
        const float spot[3] = {static_cast<float>(l.spotDirection[0]),
                               static_cast<float>(l.spotDirection[1]),
                               static_cast<float>(l.spotDirection[2])};
        gl.light(GL_LIGHT0, GL_SPOT_DIRECTION, spot);
        gl.lightScalar(GL_LIGHT0, GL_SPOT_EXPONENT, static_cast<float>(l.spotExponent));
        gl.lightScalar(GL_LIGHT0, GL_SPOT_CUTOFF, static_cast<float>(l.spotCutoff));
        gl.lightScalar(GL_LIGHT0, GL_CONSTANT_ATTENUATION, static_cast<float>(l.attenuation[0]));
        gl.lightScalar(GL_LIGHT0, GL_LINEAR_ATTENUATION, static_cast<float>(l.attenuation[1]));
        gl.lightScalar(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, static_cast<float>(l.attenuation[2]));
        gl.lightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, k.localViewer ? GL_TRUE : GL_FALSE);
        // Both switches start off in GL, so the rows without lighting or light 0 just leave them
        // alone.
        if (k.lighting) {
            gl.setCap(GL_LIGHTING, true);
        }
        if (k.light0) {
            gl.setCap(GL_LIGHT0, true);
        }
        gl.translate(static_cast<float>(k.translate[0]), static_cast<float>(k.translate[1]),
                     static_cast<float>(k.translate[2]));
        gl.rotate(static_cast<float>(k.rotate[0]), static_cast<float>(k.rotate[1]),
                  static_cast<float>(k.rotate[2]), static_cast<float>(k.rotate[3]));
        gl.scale(static_cast<float>(k.scale[0]), static_cast<float>(k.scale[1]),
                 static_cast<float>(k.scale[2]));
        gl.begin(GL_POINTS);
        // GL allows material changes between begin and end. They and the normal must precede the
        // vertex, which is lit with the values current at its own call.
        toFloats(m.ambient, v);
        gl.material(GL_FRONT, GL_AMBIENT, v);
        toFloats(m.diffuse, v);
        gl.material(GL_FRONT, GL_DIFFUSE, v);
        toFloats(m.specular, v);
        gl.material(GL_FRONT, GL_SPECULAR, v);
        toFloats(m.emission, v);
        gl.material(GL_FRONT, GL_EMISSION, v);
        const float shininess = static_cast<float>(m.shininess);
        gl.material(GL_FRONT, GL_SHININESS, &shininess);
        gl.normal(static_cast<float>(k.normal[0]), static_cast<float>(k.normal[1]),
                  static_cast<float>(k.normal[2]));
        gl.vertex(static_cast<float>(k.vertex[0]), static_cast<float>(k.vertex[1]),
                  static_cast<float>(k.vertex[2]));
        gl.end();

        const M4 mv = modelview(k.translate, k.rotate, k.scale);
        const D4 eye = mul(mv, D4{k.vertex[0], k.vertex[1], k.vertex[2], 1.0});
        const D4 clip = mul(projection, eye);
        const D4 colour = reference(k, {eye[0], eye[1], eye[2]}, transformNormal(mv, k.normal));

        // The point waits in the batch until the flush hands it to the renderer.
        gl.flush();
        ASSERT_EQ(renderer.draws.size(), 1u);
        ASSERT_EQ(renderer.draws[0].vertices.size(), 1u);
        const cpu_gl::Vertex& out = renderer.draws[0].vertices[0];
        const float got[8] = {out.x, out.y, out.z, out.w, out.r, out.g, out.b, out.a};
        for (int i = 0; i < 4; ++i) {
            // The tolerance grows with the value, because a float's rounding error does: a clip w
            // near 40 may be off by about 4e-4. Colours lie in [0, 1], so a fixed tolerance serves
            // them.
            EXPECT_NEAR(got[i], clip[static_cast<std::size_t>(i)],
                        1e-5 * (1.0 + std::fabs(clip[static_cast<std::size_t>(i)])))
                << "clip " << i;
            EXPECT_NEAR(got[4 + i], colour[static_cast<std::size_t>(i)], 2e-5) << "colour " << i;
        }
    }
}

// The light's position and spot direction are fixed in eye space by the modelview current when
// they are given; later changes of the modelview move the vertices, not the light.
TEST(FixedFunctionLighting, LightPlacedByTheModelviewOfItsOwnCall) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 100, 100);
    gl.setCap(GL_LIGHTING, true);
    gl.setCap(GL_LIGHT0, true);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    gl.translate(5.0f, 0.0f, 0.0f);
    const float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // lands at eye (5, 0, 0)
    gl.light(GL_LIGHT0, GL_POSITION, position);
    // Drops the translation once the light is placed. Both vertices then sit at the eye-space
    // origin, with the light along +x, so only their normals can make their colours differ.
    gl.loadIdentity();
    gl.rotate(90.0f, 0.0f, 0.0f, 1.0f);

    gl.begin(GL_POINTS);
    gl.normal(0.0f, -1.0f, 0.0f);  // turned to eye (1, 0, 0): towards the light
    gl.vertex(0.0f, 0.0f, 0.0f);
    gl.normal(0.0f, 1.0f, 0.0f);  // turned to eye (-1, 0, 0): away from it
    gl.vertex(0.0f, 0.0f, 0.0f);
    gl.end();

    gl.flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& v = renderer.draws[0].vertices;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].r, 1.0f, 1e-6f);  // 0.2 + 1, clamped
    EXPECT_NEAR(v[1].r, 0.2f, 1e-6f);  // the scene ambient only
}

// The raster position is lit like a vertex: its colour is the colour bitmaps draw in.
TEST(FixedFunctionLighting, RasterPositionLitLikeAVertex) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 200, 100);
    gl.setCap(GL_LIGHTING, true);
    gl.setCap(GL_LIGHT0, true);
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    gl.material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);
    gl.matrixMode(GL_PROJECTION);
    // The projection covers the window one unit to a pixel, so the raster position comes back in
    // the units it was given: x = 20 becomes clip -0.8, then (-0.8 + 1) * 100 = 20.
    gl.ortho2D(0.0, 200.0, 0.0, 100.0);
    gl.matrixMode(GL_MODELVIEW);
    // The colour is worked out at this call, so the light and material must be set before it.
    gl.rasterPos(20.0f, 30.0f, 0.0f, 1.0f);
    const RasterPosition r = rasterOf(gl);
    EXPECT_TRUE(r.valid);
    EXPECT_NEAR(r.x, 20.0f, 1e-4f);
    EXPECT_NEAR(r.y, 30.0f, 1e-4f);
    // Object z = 0 lies midway between ortho2D's planes at -1 and 1, which the default depth range
    // maps to 0.5.
    EXPECT_NEAR(r.z, 0.5f, 1e-6f);
    // 0.3 * 0.2 + 0.3 * (0,0,1).(0,0,1)
    EXPECT_NEAR(r.colour.r, 0.36f, 1e-6f);
    EXPECT_NEAR(r.colour.a, 1.0f, 1e-6f);
}

}  // namespace
