// The lighting equation of GL's fixed-function pipeline, one vertex at a time, and the lighting
// state GL's calls set.

#include "lighting.h"

#include <cmath>

namespace cpu_gl {

namespace {

// Reads four floats, so params must hold four for every colour, even where the alpha goes unused.
Colour colourOf(const GLfloat* p) {
    return {p[0], p[1], p[2], p[3]};
}

void copy3(const float* from, float* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

}  // namespace

// GL starts light 0 with white diffuse and specular colours; the other lights keep the defaults of
// Light.
Lighting::Lighting() {
    lights_[0].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    lights_[0].specular = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Returns whether the capability belongs to the lighting. GL's light names are consecutive, so
// subtracting GL_LIGHT0 gives the index.
bool Lighting::setCap(GLenum cap, bool on) {
    if (cap == GL_LIGHTING) {
        on_ = on;
    } else if (cap == GL_NORMALIZE) {
        normalise_ = on;
    } else if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
        lights_[cap - GL_LIGHT0].enabled = on;
        // shade() works from a packed list of the enabled lights, which has to be rebuilt.
        lightsStale_ = true;
    } else {
        return false;
    }
    return true;
}

// Needs no stale flag: litColour() reads material_ directly, so a change takes effect from the
// next vertex.
void Lighting::material(GLenum face, GLenum pname, const GLfloat* params) {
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

void Lighting::light(GLenum which, GLenum pname, const GLfloat* params, const Mat4& modelview) {
    if (which < GL_LIGHT0 || which >= GL_LIGHT0 + kLightCount) {
        return;
    }
    Light& l = lights_[which - GL_LIGHT0];
    // Set before the parameter is examined. A rejected value then costs one needless rebuild but
    // changes nothing.
    lightsStale_ = true;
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
            const Vec4 p = modelview * Vec4{params[0], params[1], params[2], params[3]};
            l.position[0] = p.x;
            l.position[1] = p.y;
            l.position[2] = p.z;
            l.position[3] = p.w;
            break;
        }
        case GL_SPOT_DIRECTION: {
            // A w of 0 keeps the modelview's translation out of the direction. Its length is left
            // alone here, as prepare() normalises it.
            const Vec4 d = modelview * Vec4{params[0], params[1], params[2], 0.0f};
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
            // 180 stands apart from the range: it means no cone at all, and prepare() tests for
            // exactly this value.
            if ((params[0] >= 0.0f && params[0] <= 90.0f) || params[0] == 180.0f) {
                l.spotCutoff = params[0];
            }
            break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: {
            // Written as a negation so that NaN is rejected along with negative values.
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

void Lighting::lightModel(GLenum pname, GLint param) {
    if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER) {
        model_.localViewer = param != 0;
    }
}

// Stored untransformed. shade() applies the modelview in force at the vertex, not the one in force
// at this call.
void Lighting::normal(float x, float y, float z) {
    normal_[0] = x;
    normal_[1] = y;
    normal_[2] = z;
}

// Brings the cached lights and normal matrix up to date, then lights one vertex. modelview is read
// only when the normal matrix is stale, so each change to it must be announced through
// modelviewChanged() or normals keep following the old matrix.
Colour Lighting::shade(const Vec4& eye, const Mat4& modelview) {
    if (lightsStale_) {
        enabledLightCount_ = 0;
        for (const Light& l : lights_) {
            if (l.enabled) {
                // Enabled lights are packed at the front, so litColour() loops over those alone.
                enabledLights_[enabledLightCount_++] = prepare(l);
            }
        }
        lightsStale_ = false;
    }
    if (normalMatrixStale_) {
        normalMatrix_ = normalMatrix(modelview);
        normalMatrixStale_ = false;
    }
    const float* m = normalMatrix_.m;
    // The 3x3 matrix is stored by columns: elements 0, 3 and 6 form its first row.
    float n[3] = {m[0] * normal_[0] + m[3] * normal_[1] + m[6] * normal_[2],
                  m[1] * normal_[0] + m[4] * normal_[1] + m[7] * normal_[2],
                  m[2] * normal_[0] + m[5] * normal_[1] + m[8] * normal_[2]};
    // Without GL_NORMALIZE the normal keeps whatever length the caller and the modelview gave it,
    // and that length scales the diffuse light.
    if (normalise_) {
        normalise(n);
    }
    float p[3] = {eye.x, eye.y, eye.z};
    // w is normally 1 and the division is skipped. A w of 0 has no finite point to divide out, so
    // x, y and z are used as they are.
    if (eye.w != 1.0f && eye.w != 0.0f) {
        p[0] /= eye.w;
        p[1] /= eye.w;
        p[2] /= eye.w;
    }
    return litColour(p, n);
}

// Does the work that is the same for every vertex once per change of the lights: divisions,
// normalising and the cosine of the cutoff.
Lighting::PreparedLight Lighting::prepare(const Light& light) {
    PreparedLight p;
    p.ambient = light.ambient;
    p.diffuse = light.diffuse;
    p.specular = light.specular;
    const float w = light.position[3];
    // A w of 0 makes position a direction towards a light infinitely far away. Otherwise it is a
    // point: (2, 4, 6, 2) becomes (1, 2, 3).
    p.positional = w != 0.0f;
    float position[3] = {light.position[0], light.position[1], light.position[2]};
    if (p.positional) {
        position[0] /= w;
        position[1] /= w;
        position[2] /= w;
    } else if (!(normalise(position) > 0.0f)) {
        // A direction without length becomes the zero vector, so n.L is 0 and the light adds only
        // its ambient part.
        position[0] = position[1] = position[2] = 0.0f;
    }
    copy3(position, p.position);
    // Only positional lights fade with distance.
    p.attenuated =
        p.positional && (light.constantAttenuation != 1.0f || light.linearAttenuation != 0.0f ||
                         light.quadraticAttenuation != 0.0f);
    p.constantAttenuation = light.constantAttenuation;
    p.linearAttenuation = light.linearAttenuation;
    p.quadraticAttenuation = light.quadraticAttenuation;
    p.spot = light.spotCutoff != 180.0f;
    copy3(light.spotDirection, p.spotDirection);
    normalise(p.spotDirection);
    // Comparing cosines saves an arc cosine per vertex. The cosine falls as the angle grows, so
    // inside the cone means at or above this value: 0.5 for a cutoff of 60 degrees.
    p.spotCosCutoff = std::cos(radians(light.spotCutoff));
    p.spotExponent = light.spotExponent;
    return p;
}

// A vertex sitting on a positional light has no L: it then gets no diffuse or specular part
// (L = 0), only the light's ambient one.
float Lighting::reach(const PreparedLight& light, const float (&eye)[3], float (&l)[3]) {
    // Writes the unit vector towards the light into l and returns the factor for the light's whole
    // contribution, attenuation times spot effect.
    float factor = 1.0f;
    if (!light.positional) {
        copy3(light.position, l);
    } else {
        l[0] = light.position[0] - eye[0];
        l[1] = light.position[1] - eye[1];
        l[2] = light.position[2] - eye[2];
        const float d = normalise(l);
        if (light.attenuated) {
            // normalise() returned the length l had before, which is the distance. With factors 1,
            // 0.5 and 0, a vertex at distance 2 gets 1 / (1 + 1) = 0.5.
            factor = 1.0f / (light.constantAttenuation + light.linearAttenuation * d +
                             light.quadraticAttenuation * d * d);
        }
    }
    if (light.spot) {
        // From the light to the vertex, along the spot's axis.
        const float along = -dot(l, light.spotDirection);
        // With a cutoff of 60 degrees and exponent 2, along = 0.8 gives 0.64, while 0.4 lies
        // outside the cone and gives 0. Exponent 0 lights the cone evenly.
        factor *= along >= light.spotCosCutoff ? std::pow(along, light.spotExponent) : 0.0f;
    }
    return factor;
}

Colour Lighting::litColour(const float (&eye)[3], const float (&n)[3]) const {
    const Material& m = material_;
    // Emission and the scene's ambient light are there even when no light is enabled.
    float r = m.emission.r + m.ambient.r * model_.ambient.r;
    float g = m.emission.g + m.ambient.g * model_.ambient.g;
    float b = m.emission.b + m.ambient.b * model_.ambient.b;
    const bool shiny = m.specular.r != 0.0f || m.specular.g != 0.0f || m.specular.b != 0.0f;
    for (int i = 0; i < enabledLightCount_; ++i) {
        const PreparedLight& light = enabledLights_[i];
        float l[3];
        const float k = reach(light, eye, l);
        // Outside a spot's cone the light adds nothing, not even its ambient part.
        if (k == 0.0f) {
            continue;
        }
        const float nl = dot(n, l);
        // A surface turned away from the light gets no diffuse part, but keeps the ambient one.
        const float diffuse = nl > 0.0f ? nl : 0.0f;
        float lr = m.ambient.r * light.ambient.r + diffuse * m.diffuse.r * light.diffuse.r;
        float lg = m.ambient.g * light.ambient.g + diffuse * m.diffuse.g * light.diffuse.g;
        float lb = m.ambient.b * light.ambient.b + diffuse * m.diffuse.b * light.diffuse.b;
        // Mesa lights the specular part only where n.L > 0; GL 1.1 writes n.L != 0.
        if (shiny && nl > 0.0f) {
            // The half vector between the light and the viewer. Without a local viewer the
            // direction to the eye is taken as (0, 0, 1) for every vertex.
            float h[3] = {l[0], l[1], l[2] + 1.0f};
            if (model_.localViewer) {
                // In eye space the viewer is at the origin, so the way to it is the negated
                // position.
                float toEye[3] = {-eye[0], -eye[1], -eye[2]};
                normalise(toEye);
                h[0] = l[0] + toEye[0];
                h[1] = l[1] + toEye[1];
                h[2] = l[2] + toEye[2];
            }
            normalise(h);
            const float nh = dot(n, h);
            // Clamping keeps a negative base out of pow. With shininess 0 the highlight is 1
            // whatever the angle, as pow(0, 0) is 1 too.
            const float highlight = std::pow(nh > 0.0f ? nh : 0.0f, m.shininess);
            lr += highlight * m.specular.r * light.specular.r;
            lg += highlight * m.specular.g * light.specular.g;
            lb += highlight * m.specular.b * light.specular.b;
        }
        r += k * lr;
        g += k * lg;
        b += k * lb;
    }
    // Clamped only after all lights are summed, so several dim lights add up correctly. Alpha
    // comes from the material's diffuse colour alone; lights do not change it.
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(m.diffuse.a)};
}

}  // namespace cpu_gl
