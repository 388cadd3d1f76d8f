/*
 * Draws a model in immediate mode, group by group in stored order. Consecutive triangles of one
 * material share a glBegin batch, even across groups; a change of material closes the batch, sets
 * the colours and texture, and opens the next. Normals come from the model where a corner has one
 * and otherwise from faceNormal. An empty model makes no drawing calls.
 */
#include "model_draw.h"

#include <algorithm>
#include <cmath>

namespace models {

namespace {

// GL's initial material, for triangles that have none.
const Material kDefaultMaterial{};

void applyMaterial(const Material& m) {
    const float a = m.dissolve;
    const float ambient[4] = {m.ambient[0], m.ambient[1], m.ambient[2], a};
    const float diffuse[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], a};
    const float specular[4] = {m.specular[0], m.specular[1], m.specular[2], a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    // GL rejects a shininess outside this range and keeps the old one, so the previous material's
    // value would remain.
    const float shininess = std::clamp(m.shininess, 0.0f, 128.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
}

// The direction follows the right-hand rule over the corner order: (0,0,0), (2,0,0), (0,2,0) give
// the cross product (0,0,4), scaled to (0,0,1). A triangle without area keeps a zero normal, which
// avoids a division by zero.
Vec3 faceNormal(const Model& model, const Triangle& t) {
    const Vec3& a = model.positions[static_cast<std::size_t>(t.corners[0].position)];
    const Vec3& b = model.positions[static_cast<std::size_t>(t.corners[1].position)];
    const Vec3& c = model.positions[static_cast<std::size_t>(t.corners[2].position)];
    const Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Vec3 v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f) {
        for (float& x : n) {
            x /= length;
        }
    }
    return n;
}

}  // namespace

void drawModel(const Model& model, const std::vector<GLuint>& textures) {
    const bool textured =
        std::any_of(textures.begin(), textures.end(), [](GLuint texture) { return texture != 0; });
    bool open = false;  // between glBegin and glEnd
    // The start value cannot be -1, which stands for the default material: a model beginning with
    // such triangles would then be drawn with whatever material GL last had.
    int material = -2;  // none applied yet
    for (const Group& group : model.groups) {
        for (const Triangle& t : group.triangles) {
            if (t.material != material) {
                // Enabling or binding a texture is an error between glBegin and glEnd. Triangles
                // with materials 0, 0, 1, 0 therefore make three batches.
                if (open) {
                    glEnd();
                    open = false;
                }
                material = t.material;
                const std::size_t m = static_cast<std::size_t>(material);
                applyMaterial(material < 0 ? kDefaultMaterial : model.materials[m]);
                if (textured) {
                    // A material of -1 becomes a huge m, so the sign is tested before m is used.
                    // Materials past the end of textures are drawn untextured.
                    const GLuint texture = material < 0 || m >= textures.size() ? 0 : textures[m];
                    if (texture != 0) {
                        glEnable(GL_TEXTURE_2D);
                        glBindTexture(GL_TEXTURE_2D, texture);
                    } else {
                        glDisable(GL_TEXTURE_2D);
                    }
                }
            }
            if (!open) {
                glBegin(GL_TRIANGLES);
                open = true;
            }
            const bool allNormals =
                t.corners[0].normal >= 0 && t.corners[1].normal >= 0 && t.corners[2].normal >= 0;
            const Vec3 flat = allNormals ? Vec3{} : faceNormal(model, t);
            for (const Corner& c : t.corners) {
                const Vec3& n =
                    c.normal >= 0 ? model.normals[static_cast<std::size_t>(c.normal)] : flat;
                // glVertex3f takes the current normal and texture coordinate, so both are set
                // before it.
                glNormal3f(n[0], n[1], n[2]);
                if (c.texCoord >= 0) {
                    const Vec2& uv = model.texCoords[static_cast<std::size_t>(c.texCoord)];
                    glTexCoord2f(uv[0], uv[1]);
                }
                const Vec3& p = model.positions[static_cast<std::size_t>(c.position)];
                glVertex3f(p[0], p[1], p[2]);
            }
        }
    }
    if (open) {
        glEnd();
    }
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
}

}  // namespace models
