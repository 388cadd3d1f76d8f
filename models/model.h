#pragma once

// A triangle model as an OBJ file with its MTL materials describes it: shared lists of positions,
// normals and texture coordinates, and named groups of triangles whose corners index them.

#include <array>
#include <string>
#include <vector>

namespace models {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;

// An MTL material. Colours are RGB in 0 to 1; dissolve is the opacity (MTL's `d`), which drawing
// gives GL as the colours' alpha. diffuseMap is the `map_Kd` image, relative to the OBJ's folder,
// or empty.
struct Material {
    std::string name;
    Vec3 ambient{0.2f, 0.2f, 0.2f};
    Vec3 diffuse{0.8f, 0.8f, 0.8f};
    Vec3 specular{0.0f, 0.0f, 0.0f};
    float shininess = 0.0f;
    float dissolve = 1.0f;
    std::string diffuseMap;
};

// One corner of a triangle: indices into the model's lists, -1 where the corner has none.
struct Corner {
    int position = -1;
    int normal = -1;
    int texCoord = -1;
};

// material indexes Model::materials; -1 is GL's default material.
struct Triangle {
    std::array<Corner, 3> corners;
    int material = -1;
};

struct Group {
    std::string name;
    std::vector<Triangle> triangles;
};

struct Model {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> texCoords;
    std::vector<Material> materials;
    std::vector<Group> groups;

    std::size_t triangleCount() const;
};

bool operator==(const Material& a, const Material& b);
bool operator==(const Corner& a, const Corner& b);
bool operator==(const Triangle& a, const Triangle& b);
bool operator==(const Group& a, const Group& b);
bool operator==(const Model& a, const Model& b);

}  // namespace models
