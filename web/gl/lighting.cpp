// The lighting equation of GL's fixed-function pipeline, one vertex at a time.

#include "lighting.h"

#include <cmath>

namespace webgl {

Light lightZero() {
    Light l;
    l.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    l.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    return l;
}

namespace {

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Scales v to unit length; false (v untouched) for a zero vector, which has no direction.
bool normalise(float (&v)[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0f)) {
        return false;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
    return true;
}

float dot(const float (&a)[3], const float (&b)[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The attenuation and spot factors together, and L, the unit vector from the vertex to the
// light. A vertex sitting on a positional light has no L: it then gets no diffuse or specular
// part (L = 0), only the light's ambient one.
float reach(const PreparedLight& light, const float (&eye)[3], float (&l)[3]) {
    float factor = 1.0f;
    if (!light.positional) {
        l[0] = light.position[0];
        l[1] = light.position[1];
        l[2] = light.position[2];
    } else {
        l[0] = light.position[0] - eye[0];
        l[1] = light.position[1] - eye[1];
        l[2] = light.position[2] - eye[2];
        const float d = std::sqrt(dot(l, l));
        if (d > 0.0f) {
            l[0] /= d;
            l[1] /= d;
            l[2] /= d;
        }
        if (light.attenuated) {
            factor = 1.0f / (light.constantAttenuation + light.linearAttenuation * d +
                             light.quadraticAttenuation * d * d);
        }
    }
    if (light.spot) {
        // From the light to the vertex, along the spot's axis.
        const float along = -dot(l, light.spotDirection);
        factor *= along >= light.spotCosCutoff ? std::pow(along, light.spotExponent) : 0.0f;
    }
    return factor;
}

}  // namespace

PreparedLight prepareLight(const Light& light) {
    PreparedLight p;
    p.ambient = light.ambient;
    p.diffuse = light.diffuse;
    p.specular = light.specular;
    const float w = light.position[3];
    p.positional = w != 0.0f;
    float position[3] = {light.position[0], light.position[1], light.position[2]};
    if (p.positional) {
        position[0] /= w;
        position[1] /= w;
        position[2] /= w;
    } else if (!normalise(position)) {
        position[0] = position[1] = position[2] = 0.0f;
    }
    p.position[0] = position[0];
    p.position[1] = position[1];
    p.position[2] = position[2];
    // Only positional lights fade with distance.
    p.attenuated =
        p.positional && (light.constantAttenuation != 1.0f || light.linearAttenuation != 0.0f ||
                         light.quadraticAttenuation != 0.0f);
    p.constantAttenuation = light.constantAttenuation;
    p.linearAttenuation = light.linearAttenuation;
    p.quadraticAttenuation = light.quadraticAttenuation;
    p.spot = light.spotCutoff != 180.0f;
    float s[3] = {light.spotDirection[0], light.spotDirection[1], light.spotDirection[2]};
    normalise(s);
    p.spotDirection[0] = s[0];
    p.spotDirection[1] = s[1];
    p.spotDirection[2] = s[2];
    p.spotCosCutoff = std::cos(light.spotCutoff * 3.14159265358979323846f / 180.0f);
    p.spotExponent = light.spotExponent;
    return p;
}

Colour litColour(const float (&eye)[3], const float (&n)[3], const Material& material,
                 const PreparedLight* lights, int lightCount, const LightModel& model) {
    const Material& m = material;
    float r = m.emission.r + m.ambient.r * model.ambient.r;
    float g = m.emission.g + m.ambient.g * model.ambient.g;
    float b = m.emission.b + m.ambient.b * model.ambient.b;
    const bool shiny = m.specular.r != 0.0f || m.specular.g != 0.0f || m.specular.b != 0.0f;
    for (int i = 0; i < lightCount; ++i) {
        const PreparedLight& light = lights[i];
        float l[3];
        const float k = reach(light, eye, l);
        if (k == 0.0f) {
            continue;
        }
        const float nl = dot(n, l);
        const float diffuse = nl > 0.0f ? nl : 0.0f;
        float lr = m.ambient.r * light.ambient.r + diffuse * m.diffuse.r * light.diffuse.r;
        float lg = m.ambient.g * light.ambient.g + diffuse * m.diffuse.g * light.diffuse.g;
        float lb = m.ambient.b * light.ambient.b + diffuse * m.diffuse.b * light.diffuse.b;
        // Mesa lights the specular part only where n.L > 0; GL 1.1 writes n.L != 0.
        if (shiny && nl > 0.0f) {
            float h[3] = {l[0], l[1], l[2] + 1.0f};
            if (model.localViewer) {
                float toEye[3] = {-eye[0], -eye[1], -eye[2]};
                normalise(toEye);
                h[0] = l[0] + toEye[0];
                h[1] = l[1] + toEye[1];
                h[2] = l[2] + toEye[2];
            }
            normalise(h);
            const float nh = dot(n, h);
            const float highlight = std::pow(nh > 0.0f ? nh : 0.0f, m.shininess);
            lr += highlight * m.specular.r * light.specular.r;
            lg += highlight * m.specular.g * light.specular.g;
            lb += highlight * m.specular.b * light.specular.b;
        }
        r += k * lr;
        g += k * lg;
        b += k * lb;
    }
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(m.diffuse.a)};
}

}  // namespace webgl
