// Matrix stacks and GLU's matrices against what GL and GLU define them to do.

#include "fixed_function.h"
#include "layer_queries.h"
#include "matrix.h"
#include "recording_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cpu_gl::Mat4;
using cpu_gl::Vec4;

Vec4 ndc(const Mat4& m, Vec4 v) {
    const Vec4 c = m * v;
    return {c.x / c.w, c.y / c.w, c.z / c.w, 1.0f};
}

void expectVec(const Vec4& got, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
    EXPECT_NEAR(got.z, z, tolerance);
}

Mat4 scaled(float x, float y, float z) {
    Mat4 m;
    cpu_gl::scale(m, x, y, z);
    return m;
}

bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

TEST(FixedFunctionMatrix, StacksPerModePushPopAndLimits) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    gl.translate(1.0f, 2.0f, 3.0f);
    const Mat4 moved = matrixOf(gl, GL_MODELVIEW_MATRIX);
    gl.pushMatrix();
    gl.scale(2.0f, 2.0f, 2.0f);
    gl.matrixMode(GL_PROJECTION);
    gl.pushMatrix();
    gl.ortho2D(0.0, 10.0, 0.0, 10.0);
    gl.popMatrix();
    EXPECT_TRUE(sameMatrix(matrixOf(gl, GL_PROJECTION_MATRIX), Mat4{}));
    gl.matrixMode(GL_MODELVIEW);
    gl.popMatrix();
    EXPECT_TRUE(sameMatrix(matrixOf(gl, GL_MODELVIEW_MATRIX), moved));

    // Popping the last entry and pushing past the depth are errors GL ignores.
    gl.popMatrix();
    EXPECT_TRUE(sameMatrix(matrixOf(gl, GL_MODELVIEW_MATRIX), moved));
    for (int i = 0; i < 40; ++i) {
        gl.pushMatrix();
        gl.translate(1.0f, 0.0f, 0.0f);
    }
    for (int i = 0; i < 40; ++i) {
        gl.popMatrix();
    }
    EXPECT_TRUE(sameMatrix(matrixOf(gl, GL_MODELVIEW_MATRIX), moved));
    gl.loadIdentity();
    EXPECT_TRUE(sameMatrix(matrixOf(gl, GL_MODELVIEW_MATRIX), Mat4{}));
}

// glRotatef turns counter-clockwise about the axis, whatever the axis's length.
TEST(FixedFunctionMatrix, RotationTurnsAboutTheAxis) {
    expectVec(cpu_gl::rotation(90.0f, 0.0f, 0.0f, 5.0f) * Vec4{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f,
              0.0f);
    expectVec(cpu_gl::rotation(120.0f, 1.0f, 1.0f, 1.0f) * Vec4{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f,
              0.0f);
    // No axis, no turn (and no division by zero).
    EXPECT_TRUE(sameMatrix(cpu_gl::rotation(30.0f, 0.0f, 0.0f, 0.0f), Mat4{}));
}

TEST(FixedFunctionMatrix, PerspectiveMapsTheFrustumOntoTheCube) {
    const double fovy = 65.0, aspect = 1.5, zNear = 1.0, zFar = 4000.0;
    const Mat4 p = cpu_gl::gluPerspectiveMatrix(fovy, aspect, zNear, zFar);
    const float top = static_cast<float>(zNear * std::tan(fovy / 2.0 * cpu_gl::kPi / 180.0));
    const float right = top * static_cast<float>(aspect);
    expectVec(ndc(p, {right, top, -1.0f, 1.0f}), 1.0f, 1.0f, -1.0f);
    const float depth = 4000.0f;
    expectVec(ndc(p, {-right * depth, -top * depth, -depth, 1.0f}), -1.0f, -1.0f, 1.0f, 1e-4f);
    EXPECT_TRUE(sameMatrix(cpu_gl::gluPerspectiveMatrix(65.0, 1.0, 5.0, 5.0), Mat4{}));
    EXPECT_TRUE(sameMatrix(cpu_gl::gluPerspectiveMatrix(0.0, 1.0, 1.0, 5.0), Mat4{}));
}

TEST(FixedFunctionMatrix, Ortho2DMapsTheRectangleOntoTheSquare) {
    const Mat4 o = cpu_gl::orthoMatrix(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    expectVec(o * Vec4{0.0f, 0.0f, 0.0f, 1.0f}, -1.0f, -1.0f, 0.0f);
    expectVec(o * Vec4{640.0f, 480.0f, 1.0f, 1.0f}, 1.0f, 1.0f, -1.0f);
    EXPECT_TRUE(sameMatrix(cpu_gl::orthoMatrix(1.0, 1.0, 0.0, 1.0, -1.0, 1.0), Mat4{}));
}

// gluLookAt puts the eye at the origin looking down -z at the centre, with up in the upper half
// of the y-z plane.
TEST(FixedFunctionMatrix, LookAtPutsTheEyeAtTheOriginFacingTheCentre) {
    RecordingRenderer renderer;
    cpu_gl::FixedFunction gl(renderer, 10, 10);
    gl.lookAt(3.0, 4.0, 5.0, 3.0, 1.0, 1.0, 0.0, 1.0, 0.0);
    const Mat4 m = matrixOf(gl, GL_MODELVIEW_MATRIX);
    expectVec(m * Vec4{3.0f, 4.0f, 5.0f, 1.0f}, 0.0f, 0.0f, 0.0f);
    expectVec(m * Vec4{3.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f, -5.0f);
    const Vec4 up = m * Vec4{3.0f, 5.0f, 5.0f, 1.0f};
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_GT(up.y, 0.0f);
    // An eye on its own centre has no direction: GLU's normalisation leaves zeros, no traps.
    gl.loadIdentity();
    gl.lookAt(1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 0.0);
}

// Normals go through the inverse transpose: still perpendicular to the surface's transformed
// tangents, and not normalised (a uniform scale by 15 leaves them 1/15 long).
TEST(FixedFunctionMatrix, NormalMatrixKeepsNormalsPerpendicular) {
    Mat4 m;
    cpu_gl::translate(m, 1.0f, 2.0f, 3.0f);
    m = m * cpu_gl::rotation(37.0f, 1.0f, 2.0f, 3.0f);
    cpu_gl::scale(m, 2.0f, 0.5f, 3.0f);
    const cpu_gl::Mat3 n = cpu_gl::normalMatrix(m);
    const float normal[3] = {1.0f, 1.0f, 0.0f};
    const float tangents[2][3] = {{1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    float nEye[3];
    for (int r = 0; r < 3; ++r) {
        nEye[r] = n.m[r] * normal[0] + n.m[3 + r] * normal[1] + n.m[6 + r] * normal[2];
    }
    for (const auto& t : tangents) {
        const Vec4 te = m * Vec4{t[0], t[1], t[2], 0.0f};
        EXPECT_NEAR(nEye[0] * te.x + nEye[1] * te.y + nEye[2] * te.z, 0.0f, 1e-5f);
    }
    const cpu_gl::Mat3 s = cpu_gl::normalMatrix(scaled(15.0f, 15.0f, 15.0f));
    EXPECT_NEAR(s.m[8], 1.0f / 15.0f, 1e-7f);
    // Singular: zeros rather than a division by zero.
    const cpu_gl::Mat3 z = cpu_gl::normalMatrix(scaled(0.0f, 1.0f, 1.0f));
    for (float v : z.m) {
        EXPECT_EQ(v, 0.0f);
    }
}

}  // namespace
