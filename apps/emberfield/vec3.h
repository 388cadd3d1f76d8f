#pragma once

// A point or direction of three floats; all arithmetic is in place, component by component.
class Vec3 {
public:
    float x;
    float y;
    float z;

    Vec3();
    Vec3(float x, float y, float z);

    float getX();
    float getY();
    float getZ();
    void setX(float value);
    void setY(float value);
    void setZ(float value);

    // Unit length; a zero vector becomes NaNs, so callers keep it away from zero.
    void normalize();
    void add(Vec3& v);
    void sub(Vec3& v);
    void mul(Vec3& v);
    void add(float s);
    void sub(float s);
    void scale(float s);
    void divide(float s);
};
