/*
 * Counts a model's triangles over its groups and compares models member by member.
 */
#include "model.h"

namespace models {

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    for (const Group& g : groups) {
        n += g.triangles.size();
    }
    return n;
}

bool operator==(const Material& a, const Material& b) {
    return a.name == b.name && a.ambient == b.ambient && a.diffuse == b.diffuse &&
           a.specular == b.specular && a.shininess == b.shininess && a.dissolve == b.dissolve &&
           a.diffuseMap == b.diffuseMap;
}

bool operator==(const Corner& a, const Corner& b) {
    return a.position == b.position && a.normal == b.normal && a.texCoord == b.texCoord;
}

bool operator==(const Triangle& a, const Triangle& b) {
    return a.corners == b.corners && a.material == b.material;
}

bool operator==(const Group& a, const Group& b) {
    return a.name == b.name && a.triangles == b.triangles;
}

// Floats are compared without tolerance, so a NaN makes a model unequal even to its own copy.
// Order counts too: the same shape with its positions listed differently, and its indices
// adjusted, is a different model.
bool operator==(const Model& a, const Model& b) {
    return a.positions == b.positions && a.normals == b.normals && a.texCoords == b.texCoords &&
           a.materials == b.materials && a.groups == b.groups;
}

}  // namespace models
