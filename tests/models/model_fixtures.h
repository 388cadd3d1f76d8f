#pragma once

// Models and files the models tests share: small models by name, and a scratch folder.

#include <string>
#include <vector>

#include "model.h"

namespace model_fixtures {

// One triangle with no normals, texture coordinates or materials.
models::Model triangle();
// A square as two triangles sharing a diagonal, with normals and texture coordinates.
models::Model quad();
// A 20 x 20 grid of points in two triangles per cell, like the cloth: normals, texture
// coordinates, and a blue material and a nearly see-through one for burning points.
models::Model cloth();
// Two groups, two materials, one of them with a texture image.
models::Model twoMaterials();

// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes the bytes to the named file and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace model_fixtures
