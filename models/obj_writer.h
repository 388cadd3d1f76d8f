#pragma once

// Writing a model as OBJ text with its MTL library: what it writes reads back through readModel
// to the same model (its groups that hold triangles, in order).

#include <optional>
#include <string>

#include "model.h"

namespace models {

// Why the model cannot be written so that it reads back the same, or "" when it can: an index
// out of range, a number that is not finite, a name with white space, or a triangle without a
// material after one with a material (OBJ cannot go back to none).
std::string whyNotWritable(const Model& model);

// The OBJ text, naming mtlName as its material library when the model has materials, and the
// MTL text. Both expect a writable model.
std::string objText(const Model& model, const std::string& mtlName);
std::string mtlText(const Model& model);

// Writes objPath and, when the model has materials, the MTL beside it: the same path with its
// extension replaced by ".mtl". On failure, *error (when given) says why.
bool writeModel(const Model& model, const std::string& objPath, std::string* error = nullptr);

// The MTL path writeModel uses for objPath.
std::string mtlPathFor(const std::string& objPath);

}  // namespace models
