#pragma once

// GL's fixed-function lighting, computed for one vertex at a time on the CPU:
//   c = e + a*A_scene + sum over enabled lights of att*spot*(a*A_l + max(n.L,0)*d*D_l
//       + f*max(n.H,0)^s*sp*S_l)
// clamped to [0, 1] per channel, with the alpha of the material's diffuse colour.

#include "matrix.h"
#include "vector_maths.h"

#include <GL/gl.h>

namespace cpu_gl {

// Front material; GL's defaults.
struct Material {
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Colour diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
    Colour emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;  // specular exponent, 0 to 128
};

// One light, its position and spot direction already in eye space (the modelview of the moment
// glLight set them). Defaults are those of lights 1 to 7; light 0 is white.
struct Light {
    bool enabled = false;
    Colour ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Colour diffuse{0.0f, 0.0f, 0.0f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // w = 0: a direction towards the light
    float spotDirection[3] = {0.0f, 0.0f, -1.0f};
    float spotExponent = 0.0f;
    float spotCutoff = 180.0f;  // degrees; 180 shines every way
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

struct LightModel {
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = false;  // H from the direction to the eye rather than (0, 0, 1)
};

constexpr int kLightCount = 8;

// The lights, the material, the current normal and the normal matrix, and the colour they give a
// vertex. The caller keeps the modelview and says when it changes.
class Lighting {
public:
    Lighting();

    // glEnable or glDisable of GL_LIGHTING, GL_NORMALIZE or GL_LIGHTi; false for any other cap.
    bool setCap(GLenum cap, bool on);
    bool on() const { return on_; }

    void material(GLenum face, GLenum pname, const GLfloat* params);
    // Positions and spot directions are put in eye space by modelview, the one of this call.
    void light(GLenum which, GLenum pname, const GLfloat* params, const Mat4& modelview);
    void lightModel(GLenum pname, GLint param);
    void normal(float x, float y, float z);

    // The normal matrix is worked out again, from the modelview then current, before the next
    // vertex is lit.
    void modelviewChanged() { normalMatrixStale_ = true; }
    // The colour of a vertex at eye-space position eye, with the current normal.
    Colour shade(const Vec4& eye, const Mat4& modelview);

private:
    // An enabled light in the form the per-vertex work wants, worked out once when it changes.
    struct PreparedLight {
        Colour ambient;
        Colour diffuse;
        Colour specular;
        bool positional = false;
        float position[3] = {};  // the light's place, or the unit direction towards it
        bool attenuated = false;
        float constantAttenuation = 1.0f;
        float linearAttenuation = 0.0f;
        float quadraticAttenuation = 0.0f;
        bool spot = false;
        float spotDirection[3] = {};  // unit
        float spotCosCutoff = -1.0f;
        float spotExponent = 0.0f;
    };
    static PreparedLight prepare(const Light& light);
    // The attenuation and spot factors together, and l, the unit vector to the light.
    static float reach(const PreparedLight& light, const float (&eye)[3], float (&l)[3]);
    // The colour at eye-space position eye with eye-space normal n (used as it is).
    Colour litColour(const float (&eye)[3], const float (&n)[3]) const;

    bool on_ = false;         // GL_LIGHTING
    bool normalise_ = false;  // GL_NORMALIZE
    Light lights_[kLightCount];
    PreparedLight enabledLights_[kLightCount];  // the enabled ones, rebuilt when one changes
    int enabledLightCount_ = 0;
    bool lightsStale_ = true;
    LightModel model_;
    Material material_;
    float normal_[3] = {0.0f, 0.0f, 1.0f};  // glNormal's, in object space
    Mat3 normalMatrix_;
    bool normalMatrixStale_ = true;
};

}  // namespace cpu_gl
