/*
 * Records GL_TRIANGLES corners as they are drawn and builds an indexed Model from them on request.
 * material, normal and texCoord only set current values; vertex copies them into a corner, so they
 * must be called before the vertex they apply to. begin and end mark a batch, and vertices outside
 * a GL_TRIANGLES batch are dropped.
 */
#include "triangle_capture.h"

#include <string>

namespace models {

void TriangleCapture::begin(GLenum mode) {
    inTriangles_ = mode == GL_TRIANGLES;
    batchStart_ = corners_.size();
}

void TriangleCapture::end() {
    // With batchStart_ 3 and 8 corners, 5 belong to this batch; 5 / 3 * 3 keeps 3 of them, leaving
    // 6. Without the cut, the next batch's triangles would be put together from the wrong corners.
    if (inTriangles_) {
        // A batch's last, unfinished triangle draws nothing.
        corners_.resize(batchStart_ + (corners_.size() - batchStart_) / 3 * 3);
    }
    inTriangles_ = false;
}

void TriangleCapture::material(GLenum face, GLenum parameter, const GLfloat* values) {
    if (face == GL_BACK) {
        return;  // one-sided lighting shows the front material on both faces
    }
    if (parameter == GL_AMBIENT_AND_DIFFUSE || parameter == GL_DIFFUSE) {
        colour_ = {values[0], values[1], values[2], values[3]};
    }
}

void TriangleCapture::normal(GLfloat x, GLfloat y, GLfloat z) {
    normal_ = {x, y, z};
}

void TriangleCapture::texCoord(GLfloat s, GLfloat t) {
    texCoord_ = {s, t};
}

void TriangleCapture::vertex(GLfloat x, GLfloat y, GLfloat z) {
    if (inTriangles_) {
        corners_.push_back(CapturedCorner{{x, y, z}, normal_, texCoord_, colour_});
    }
}

// The current colour, normal and texture coordinate stay, as GL's own state does from frame to
// frame.
void TriangleCapture::clear() {
    corners_.clear();
    batchStart_ = 0;
}

Model TriangleCapture::model(const std::string& groupName) const {
    Model m;
    std::map<Vec3, int> positions;
    std::map<Vec3, int> normals;
    std::map<Vec2, int> texCoords;
    // The key includes alpha, so the same colour at two opacities makes two materials.
    std::map<Colour, int> materials;
    const auto indexOf = [](auto& map, auto& list, const auto& value) {
        const auto found = map.find(value);
        if (found != map.end()) {
            return found->second;
        }
        const int index = static_cast<int>(list.size());
        list.push_back(value);
        map.emplace(value, index);
        return index;
    };
    const auto materialOf = [&](const Colour& c) {
        const auto found = materials.find(c);
        if (found != materials.end()) {
            return found->second;
        }
        const int index = static_cast<int>(m.materials.size());
        Material material;
        material.name = "colour" + std::to_string(index + 1);
        material.ambient = {c[0], c[1], c[2]};
        material.diffuse = {c[0], c[1], c[2]};
        material.specular = {0.0f, 0.0f, 0.0f};
        material.shininess = 0.0f;
        material.dissolve = c[3];
        m.materials.push_back(material);
        materials.emplace(c, index);
        return index;
    };
    Group group{groupName, {}};
    group.triangles.reserve(corners_.size() / 3);
    // Written as i + 2 < size because size - 2 would wrap round on an empty list. It also passes
    // over the unfinished triangle of a batch still open.
    for (std::size_t i = 0; i + 2 < corners_.size(); i += 3) {
        Triangle t;
        for (std::size_t k = 0; k < 3; ++k) {
            const CapturedCorner& c = corners_[i + k];
            t.corners[k] = Corner{indexOf(positions, m.positions, c.position),
                                  indexOf(normals, m.normals, c.normal),
                                  indexOf(texCoords, m.texCoords, c.texCoord)};
        }
        const Colour& a = corners_[i].colour;
        const Colour& b = corners_[i + 1].colour;
        const Colour& c = corners_[i + 2].colour;
        // Corners red, blue, blue fail both tests on a, then b == c picks blue.
        t.material = materialOf(a == b || a == c ? a : (b == c ? b : a));
        group.triangles.push_back(t);
    }
    if (!group.triangles.empty()) {
        m.groups.push_back(std::move(group));
    }
    return m;
}

}  // namespace models
