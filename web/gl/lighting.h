#pragma once

// GL's fixed-function lighting, computed for one vertex at a time on the CPU:
//   c = e + a*A_scene + sum over enabled lights of att*spot*(a*A_l + max(n.L,0)*d*D_l
//       + f*max(n.H,0)^s*sp*S_l)
// clamped to [0, 1] per channel, with the alpha of the material's diffuse colour.

namespace webgl {

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Front material; GL's defaults.
struct Material {
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Colour diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
    Colour emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;  // specular exponent, 0 to 128
};

// One light, its position and spot direction already in eye space (the modelview of the moment
// glLight set them). Defaults are those of lights 1 to 7; light 0 is white (see lightZero()).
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
Light lightZero();

struct LightModel {
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = false;  // H from the direction to the eye rather than (0, 0, 1)
};

constexpr int kLightCount = 8;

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
PreparedLight prepareLight(const Light& light);

// The colour of a vertex at eye-space position eye with eye-space normal n (used as it is, not
// normalised), under the given lights.
Colour litColour(const float (&eye)[3], const float (&n)[3], const Material& material,
                 const PreparedLight* lights, int lightCount, const LightModel& model);

}  // namespace webgl
