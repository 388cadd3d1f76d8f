// The state half of the fixed-function layer: matrices, lights, materials, pixel state, the
// raster position, and the lighting of a point.

#include "fixed_function.h"

#include <cmath>

namespace webgl {

namespace {

Colour colourOf(const GLfloat* p) {
    return {p[0], p[1], p[2], p[3]};
}

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

bool DrawState::operator==(const DrawState& o) const {
    return blend == o.blend && blendSrc == o.blendSrc && blendDst == o.blendDst &&
           depthTest == o.depthTest && depthFunc == o.depthFunc && depthMask == o.depthMask &&
           cullFace == o.cullFace && cullMode == o.cullMode && viewport[0] == o.viewport[0] &&
           viewport[1] == o.viewport[1] && viewport[2] == o.viewport[2] &&
           viewport[3] == o.viewport[3];
}

void FixedFunction::MatrixStack::push() {
    if (depth_ + 1 < kDepth) {
        entries_[depth_ + 1] = entries_[depth_];
        ++depth_;
    }
}

void FixedFunction::MatrixStack::pop() {
    if (depth_ > 0) {
        --depth_;
    }
}

FixedFunction::FixedFunction(Renderer& renderer, int width, int height) : renderer_(renderer) {
    state_.viewport[2] = width;
    state_.viewport[3] = height;
    lights_[0] = lightZero();
    batch_.state = state_;
    // A frame of the fire scene holds a few tens of thousands of vertices: room for them from
    // the start, so drawing allocates nothing.
    batch_.vertices.reserve(Batch::kMaxBatchVertices);
    batch_.indices.reserve(3 * Batch::kMaxBatchVertices);
}

void FixedFunction::normal(float x, float y, float z) {
    normal_[0] = x;
    normal_[1] = y;
    normal_[2] = z;
}

Colour FixedFunction::shade(const Vec4& eye) {
    if (lightsStale_) {
        enabledLightCount_ = 0;
        for (const Light& l : lights_) {
            if (l.enabled) {
                enabledLights_[enabledLightCount_++] = prepareLight(l);
            }
        }
        lightsStale_ = false;
    }
    if (normalMatrixStale_) {
        normalMatrix_ = normalMatrix(modelview_.top());
        normalMatrixStale_ = false;
    }
    const float* m = normalMatrix_.m;
    float n[3] = {m[0] * normal_[0] + m[3] * normal_[1] + m[6] * normal_[2],
                  m[1] * normal_[0] + m[4] * normal_[1] + m[7] * normal_[2],
                  m[2] * normal_[0] + m[5] * normal_[1] + m[8] * normal_[2]};
    if (normalize_) {
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0f) {
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
        }
    }
    float p[3] = {eye.x, eye.y, eye.z};
    if (eye.w != 1.0f && eye.w != 0.0f) {
        p[0] /= eye.w;
        p[1] /= eye.w;
        p[2] /= eye.w;
    }
    return litColour(p, n, material_, enabledLights_, enabledLightCount_, lightModel_);
}

// ---- Lighting ----

void FixedFunction::material(GLenum face, GLenum pname, const GLfloat* params) {
    // Without two-sided lighting the back material is never used.
    if (face != GL_FRONT && face != GL_FRONT_AND_BACK) {
        return;
    }
    switch (pname) {
        case GL_AMBIENT:
            material_.ambient = colourOf(params);
            break;
        case GL_DIFFUSE:
            material_.diffuse = colourOf(params);
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            material_.ambient = colourOf(params);
            material_.diffuse = colourOf(params);
            break;
        case GL_SPECULAR:
            material_.specular = colourOf(params);
            break;
        case GL_EMISSION:
            material_.emission = colourOf(params);
            break;
        case GL_SHININESS:
            if (params[0] >= 0.0f && params[0] <= 128.0f) {
                material_.shininess = params[0];
            }
            break;
        default:
            break;
    }
}

void FixedFunction::light(GLenum which, GLenum pname, const GLfloat* params) {
    if (inside_ || which < GL_LIGHT0 || which >= GL_LIGHT0 + kLightCount) {
        return;
    }
    Light& l = lights_[which - GL_LIGHT0];
    lightsStale_ = true;
    const Mat4& m = modelview_.top();
    switch (pname) {
        case GL_AMBIENT:
            l.ambient = colourOf(params);
            break;
        case GL_DIFFUSE:
            l.diffuse = colourOf(params);
            break;
        case GL_SPECULAR:
            l.specular = colourOf(params);
            break;
        case GL_POSITION: {
            // Kept in eye space, as the modelview of this moment puts it.
            const Vec4 p = m * Vec4{params[0], params[1], params[2], params[3]};
            l.position[0] = p.x;
            l.position[1] = p.y;
            l.position[2] = p.z;
            l.position[3] = p.w;
            break;
        }
        case GL_SPOT_DIRECTION: {
            const Vec4 d = m * Vec4{params[0], params[1], params[2], 0.0f};
            l.spotDirection[0] = d.x;
            l.spotDirection[1] = d.y;
            l.spotDirection[2] = d.z;
            break;
        }
        case GL_SPOT_EXPONENT:
            if (params[0] >= 0.0f && params[0] <= 128.0f) {
                l.spotExponent = params[0];
            }
            break;
        case GL_SPOT_CUTOFF:
            if ((params[0] >= 0.0f && params[0] <= 90.0f) || params[0] == 180.0f) {
                l.spotCutoff = params[0];
            }
            break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: {
            if (!(params[0] >= 0.0f)) {
                break;
            }
            float& slot = pname == GL_CONSTANT_ATTENUATION ? l.constantAttenuation
                          : pname == GL_LINEAR_ATTENUATION ? l.linearAttenuation
                                                           : l.quadraticAttenuation;
            slot = params[0];
            break;
        }
        default:
            break;
    }
}

void FixedFunction::lightScalar(GLenum which, GLenum pname, GLfloat param) {
    switch (pname) {
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            light(which, pname, &param);
            break;
        default:
            break;
    }
}

void FixedFunction::lightModel(GLenum pname, GLint param) {
    if (!inside_ && pname == GL_LIGHT_MODEL_LOCAL_VIEWER) {
        lightModel_.localViewer = param != 0;
    }
}

// ---- Pixel state ----

void FixedFunction::enable(GLenum cap) {
    if (inside_) {
        return;
    }
    switch (cap) {
        case GL_BLEND:
            state_.blend = true;
            break;
        case GL_DEPTH_TEST:
            state_.depthTest = true;
            break;
        case GL_CULL_FACE:
            state_.cullFace = true;
            break;
        case GL_LIGHTING:
            lighting_ = true;
            break;
        case GL_NORMALIZE:
            normalize_ = true;
            break;
        default:
            if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
                lights_[cap - GL_LIGHT0].enabled = true;
                lightsStale_ = true;
            }
            break;
    }
}

void FixedFunction::disable(GLenum cap) {
    if (inside_) {
        return;
    }
    switch (cap) {
        case GL_BLEND:
            state_.blend = false;
            break;
        case GL_DEPTH_TEST:
            state_.depthTest = false;
            break;
        case GL_CULL_FACE:
            state_.cullFace = false;
            break;
        case GL_LIGHTING:
            lighting_ = false;
            break;
        case GL_NORMALIZE:
            normalize_ = false;
            break;
        default:
            if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
                lights_[cap - GL_LIGHT0].enabled = false;
                lightsStale_ = true;
            }
            break;
    }
}

void FixedFunction::blendFunc(GLenum src, GLenum dst) {
    if (!inside_) {
        state_.blendSrc = src;
        state_.blendDst = dst;
    }
}

void FixedFunction::depthMask(bool on) {
    if (!inside_) {
        state_.depthMask = on;
    }
}

void FixedFunction::depthFunc(GLenum func) {
    if (!inside_ && func >= GL_NEVER && func <= GL_ALWAYS) {
        state_.depthFunc = func;
    }
}

void FixedFunction::cullFace(GLenum mode) {
    if (!inside_ && (mode == GL_FRONT || mode == GL_BACK || mode == GL_FRONT_AND_BACK)) {
        state_.cullMode = mode;
    }
}

// Only smooth shading is drawn, which is GL's default and the programs' choice.
void FixedFunction::shadeModel(GLenum /*mode*/) {}

void FixedFunction::viewport(int x, int y, int width, int height) {
    if (!inside_ && width >= 0 && height >= 0) {
        state_.viewport[0] = x;
        state_.viewport[1] = y;
        state_.viewport[2] = width;
        state_.viewport[3] = height;
    }
}

// ---- Matrices ----

FixedFunction::MatrixStack& FixedFunction::current() {
    return projectionMode_ ? projection_ : modelview_;
}

void FixedFunction::modelviewChanged() {
    if (!projectionMode_) {
        normalMatrixStale_ = true;
    }
}

void FixedFunction::matrixMode(GLenum mode) {
    if (!inside_ && (mode == GL_MODELVIEW || mode == GL_PROJECTION)) {
        projectionMode_ = mode == GL_PROJECTION;
    }
}

void FixedFunction::pushMatrix() {
    if (!inside_) {
        current().push();
    }
}

void FixedFunction::popMatrix() {
    if (!inside_) {
        current().pop();
        modelviewChanged();
    }
}

void FixedFunction::loadIdentity() {
    if (!inside_) {
        current().top() = Mat4{};
        modelviewChanged();
    }
}

void FixedFunction::multMatrix(const Mat4& m) {
    if (!inside_) {
        Mat4& top = current().top();
        top = top * m;
        modelviewChanged();
    }
}

// Translation and scaling touch one column, or scale three, of the current matrix: only those
// are worked out (fewer operations, the same values).
void FixedFunction::translate(float x, float y, float z) {
    if (inside_) {
        return;
    }
    float* m = current().top().m;
    for (int r = 0; r < 4; ++r) {
        m[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
    modelviewChanged();
}

void FixedFunction::rotate(float degrees, float x, float y, float z) {
    multMatrix(rotation(degrees, x, y, z));
}

void FixedFunction::scale(float x, float y, float z) {
    if (inside_) {
        return;
    }
    float* m = current().top().m;
    for (int r = 0; r < 4; ++r) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
    modelviewChanged();
}

void FixedFunction::perspective(double fovy, double aspect, double zNear, double zFar) {
    multMatrix(gluPerspectiveMatrix(fovy, aspect, zNear, zFar));
}

void FixedFunction::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                           double centreZ, double upX, double upY, double upZ) {
    multMatrix(gluLookAtRotation(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ));
    translate(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void FixedFunction::ortho2D(double left, double right, double bottom, double top) {
    multMatrix(orthoMatrix(left, right, bottom, top, -1.0, 1.0));
}

// ---- Buffers ----

void FixedFunction::clearColor(float r, float g, float b, float a) {
    if (!inside_) {
        clearColour_ = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    }
}

void FixedFunction::clearDepth(double depth) {
    if (!inside_) {
        clearDepth_ = clamp01(static_cast<float>(depth));
    }
}

void FixedFunction::clear(GLbitfield mask) {
    if (inside_) {
        return;
    }
    flush();
    renderer_.clear(mask, clearColour_, clearDepth_, state_);
}

// ---- Raster position and bitmaps ----

void FixedFunction::rasterPos(float x, float y, float z, float w) {
    if (inside_) {
        return;
    }
    const Vec4 eye = modelview_.top() * Vec4{x, y, z, w};
    const Vec4 clip = projection_.top() * eye;
    // Outside the clip volume the raster position is invalid, and bitmaps draw nothing.
    raster_.valid = clip.w > 0.0f && -clip.w <= clip.x && clip.x <= clip.w && -clip.w <= clip.y &&
                    clip.y <= clip.w && -clip.w <= clip.z && clip.z <= clip.w;
    if (!raster_.valid) {
        return;
    }
    const int* vp = state_.viewport;
    raster_.x =
        (clip.x / clip.w + 1.0f) * static_cast<float>(vp[2]) / 2.0f + static_cast<float>(vp[0]);
    raster_.y =
        (clip.y / clip.w + 1.0f) * static_cast<float>(vp[3]) / 2.0f + static_cast<float>(vp[1]);
    raster_.z = (clip.z / clip.w + 1.0f) / 2.0f;
    raster_.colour = lighting_ ? shade(eye) : colour_;
}

void FixedFunction::pixelStore(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT && (param == 1 || param == 2 || param == 4 || param == 8)) {
        unpackAlignment_ = param;
    } else if (pname == GL_UNPACK_LSB_FIRST) {
        unpackLsbFirst_ = param != 0;
    }
}

}  // namespace webgl
