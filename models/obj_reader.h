#pragma once

// Reading an OBJ model and its MTL material libraries (through tinyobjloader), checked whole:
// a file that is missing, empty, or names what it does not hold gives one error and no model.

#include <optional>
#include <string>

#include "model.h"

namespace models {

// Faces with more than three corners come back as triangles. Material libraries and texture
// images must be named relative to the OBJ's folder, without "..": a model reads nothing beside
// its own folder. On failure, *error (when given) says why, starting with the file's path.
std::optional<Model> readModel(const std::string& objPath, std::string* error = nullptr);

// The same from OBJ text in memory; material libraries are looked for in folder ("" for the
// current one).
std::optional<Model> readModelText(const std::string& objText, const std::string& folder,
                                   std::string* error = nullptr);

// A name that stays inside the folder it is relative to: not empty, not absolute, no "..".
bool isNameInsideFolder(const std::string& name);

}  // namespace models
