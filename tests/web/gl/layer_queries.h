#pragma once

// The layer's matrices and raster position as glGetFloatv and glGetBooleanv report them.

#include "fixed_function.h"

inline cpu_gl::Mat4 matrixOf(const cpu_gl::FixedFunction& gl, GLenum which) {
    cpu_gl::Mat4 m;
    gl.getFloat(which, m.m);
    return m;
}

struct RasterPosition {
    bool valid;
    float x, y, z, w;  // window coordinates, clip w
    cpu_gl::Colour colour;
};

inline RasterPosition rasterOf(const cpu_gl::FixedFunction& gl) {
    GLboolean valid = GL_FALSE;
    gl.getBoolean(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    float p[4] = {};
    float c[4] = {};
    gl.getFloat(GL_CURRENT_RASTER_POSITION, p);
    gl.getFloat(GL_CURRENT_RASTER_COLOR, c);
    return {valid == GL_TRUE, p[0], p[1], p[2], p[3], {c[0], c[1], c[2], c[3]}};
}
