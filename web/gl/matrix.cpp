// Matrix arithmetic for the fixed-function layer, in GL's single precision.

#include "matrix.h"

#include "vector_maths.h"

#include <cmath>

namespace cpu_gl {

// Builds and combines the pipeline's transforms and keeps them on a bounded stack. The projection
// and view builders fill a double array row by row and pass it to fromDouble, which both narrows
// it and turns it column-major. translate and scale edit their matrix in place, so they can act
// directly on the reference MatrixStack::top returns, while the products and builders return new
// values.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.at(row, c) = a.at(row, 0) * b.at(0, c) + a.at(row, 1) * b.at(1, c) +
                           a.at(row, 2) * b.at(2, c) + a.at(row, 3) * b.at(3, c);
        }
    }
    return r;
}

Vec4 operator*(const Mat4& a, const Vec4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The result is m * T. The first three columns are only read, so the last can be updated in place.
void translate(Mat4& m, float x, float y, float z) {
    float* e = m.m;
    for (int r = 0; r < 4; ++r) {
        e[12 + r] = e[r] * x + e[4 + r] * y + e[8 + r] * z + e[12 + r];
    }
}

void scale(Mat4& m, float x, float y, float z) {
    float* e = m.m;
    for (int r = 0; r < 4; ++r) {
        e[r] *= x;
        e[4 + r] *= y;
        e[8 + r] *= z;
    }
}

Mat4 rotation(float degrees, float ax, float ay, float az) {
    Mat4 r;
    float axis[3] = {ax, ay, az};
    const float length = normalise(axis);
    // Also false for a NaN axis, which has no direction either.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return r;
    }
    const float x = axis[0], y = axis[1], z = axis[2];
    const float angle = radians(degrees);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    // R = u u^T + cos(a) (I - u u^T) + sin(a) S, with S the cross-product matrix of u.
    r.at(0, 0) = x * x * t + c;
    // For 90 degrees about z, c is 0 and s is 1: this entry is -1 and (1, 0) is 1, so the x axis
    // turns onto y.
    r.at(0, 1) = x * y * t - z * s;
    r.at(0, 2) = x * z * t + y * s;
    r.at(1, 0) = y * x * t + z * s;
    r.at(1, 1) = y * y * t + c;
    r.at(1, 2) = y * z * t - x * s;
    r.at(2, 0) = z * x * t - y * s;
    r.at(2, 1) = z * y * t + x * s;
    r.at(2, 2) = z * z * t + c;
    return r;
}

namespace {

Mat4 fromDouble(const double (&d)[4][4]) {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            r.at(row, c) = static_cast<float>(d[row][c]);
        }
    }
    return r;
}

}  // namespace

Mat4 gluPerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    const double half = radians(fovyDegrees / 2.0);
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return Mat4{};
    }
    // A 90 degree field gives f = 1. With zNear 1 and zFar 3 the third row is (0, 0, -2, -3): eye
    // z = -1 gives -1 / 1 and z = -3 gives 3 / 3, so the two planes land on -1 and 1 after the
    // divide by w.
    const double f = std::cos(half) / sine;
    const double d[4][4] = {
        {f / aspect, 0.0, 0.0, 0.0},
        {0.0, f, 0.0, 0.0},
        {0.0, 0.0, (zFar + zNear) / (zNear - zFar), 2.0 * zFar * zNear / (zNear - zFar)},
        {0.0, 0.0, -1.0, 0.0}};
    return fromDouble(d);
}

Mat4 gluLookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                       double centreZ, double upX, double upY, double upZ) {
    double f[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    normalise(f);
    normalise(up);
    double s[3];
    cross(f, up, s);
    // f and up need not be perpendicular, so their product can be shorter than 1. Once s is unit,
    // s and f are perpendicular unit vectors, and u needs no normalising.
    normalise(s);
    double u[3];
    cross(s, f, u);
    const double d[4][4] = {{s[0], s[1], s[2], 0.0},
                            {u[0], u[1], u[2], 0.0},
                            {-f[0], -f[1], -f[2], 0.0},
                            {0.0, 0.0, 0.0, 1.0}};
    return fromDouble(d);
}

Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        return Mat4{};
    }
    // For left 0 and right 640 the first row is (1/320, 0, 0, -1), taking 0 to -1 and 640 to 1.
    // The z scale is negative because eye space looks down -z.
    const double d[4][4] = {{2.0 / (right - left), 0.0, 0.0, -(right + left) / (right - left)},
                            {0.0, 2.0 / (top - bottom), 0.0, -(top + bottom) / (top - bottom)},
                            {0.0, 0.0, -2.0 / (zFar - zNear), -(zFar + zNear) / (zFar - zNear)},
                            {0.0, 0.0, 0.0, 1.0}};
    return fromDouble(d);
}

Mat3 normalMatrix(const Mat4& m) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // Cofactors: (A^-1)^T = cofactor(A) / det(A).
    const float ca = e * i - f * h, cb = f * g - d * i, cc = d * h - e * g;
    // The cofactors' minus signs are folded into the order of the operands, so none is applied
    // later.
    const float cd = c * h - b * i, ce = a * i - c * g, cf = b * g - a * h;
    const float cg = b * f - c * e, ch = c * d - a * f, ci = a * e - b * d;
    const float det = a * ca + b * cb + c * cc;
    Mat3 r;
    // Below the smallest normal float, 1 / det would overflow.
    if (!(std::fabs(det) >= 1.17549435e-38f) || !std::isfinite(det)) {
        return r;
    }
    // Scaling x alone by 2 gives det 2 and a diagonal of 0.5, 1, 1, which keeps normals
    // perpendicular to the stretched surface.
    const float k = 1.0f / det;
    // Row-major cofactor layout to column-major: element (row, col) at [col * 3 + row].
    r.m[0] = ca * k;
    r.m[3] = cb * k;
    r.m[6] = cc * k;
    r.m[1] = cd * k;
    r.m[4] = ce * k;
    r.m[7] = cf * k;
    r.m[2] = cg * k;
    r.m[5] = ch * k;
    r.m[8] = ci * k;
    return r;
}

// depth_ stays within 0 to kDepth - 1, so top() has a real entry to return. A reference taken from
// top() before a push still names the lower entry.
void MatrixStack::push() {
    if (depth_ + 1 < kDepth) {
        entries_[depth_ + 1] = entries_[depth_];
        ++depth_;
    }
}

void MatrixStack::pop() {
    if (depth_ > 0) {
        --depth_;
    }
}

}  // namespace cpu_gl
