#pragma once

// 4x4 matrices as GL keeps them: single precision, column-major (element (row r, column c) at
// m[c * 4 + r]), vectors as columns multiplied on the right.

namespace cpu_gl {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct Mat4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    float at(int row, int col) const { return m[col * 4 + row]; }
    float& at(int row, int col) { return m[col * 4 + row]; }
};

// a * b: b is applied first, as glMultMatrix(b) on a current a does.
Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, const Vec4& v);

// glTranslate and glScale on m: they touch one column, or scale three, so only those are worked
// out (fewer operations than a product, and the same values).
void translate(Mat4& m, float x, float y, float z);
void scale(Mat4& m, float x, float y, float z);
// The matrix of glRotate: degrees about an axis of any nonzero length (a zero axis gives the
// identity, as there is no direction to turn about).
Mat4 rotation(float degrees, float x, float y, float z);

// The matrices GLU multiplies onto the current one, worked in double precision and handed over
// as floats. Arguments for which GLU defines no matrix (a zero-depth or zero-width volume, a
// zero field of view, an eye at its own centre) give the identity, so nothing changes.
Mat4 gluPerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
// gluLookAt's rotation only; gluLookAt then translates by minus the eye.
Mat4 gluLookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                       double centreZ, double upX, double upY, double upZ);
Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);

// The upper-left 3x3 of (m^-1)^T, which carries normals into eye space without normalising
// them; a singular m gives zeros (GL leaves that case undefined).
struct Mat3 {
    float m[9] = {};  // column-major, like Mat4
};
Mat3 normalMatrix(const Mat4& m);

// One of GL's matrix stacks. Popping the last entry or pushing past the depth are errors that GL
// ignores, and so does the stack.
class MatrixStack {
public:
    static constexpr int kDepth = 32;  // GL's modelview minimum; Mesa's for both stacks

    const Mat4& top() const { return entries_[depth_]; }
    Mat4& top() { return entries_[depth_]; }
    void push();
    void pop();

private:
    Mat4 entries_[kDepth];
    int depth_ = 0;
};

}  // namespace cpu_gl
