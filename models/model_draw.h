#pragma once

// Drawing a model with fixed-function GL 1.1 in the current modelview: each material as GL
// materials, its texture (if any) bound and enabled while its triangles are drawn.

#include <vector>

#include <GL/gl.h>

#include "model.h"

namespace models {

// textures holds one texture per material, 0 for none (loadMaterialTextures); an empty list
// draws without textures. The model's indices must be in range, as readModel gives them. A
// material's colours are its GL_AMBIENT, GL_DIFFUSE and GL_SPECULAR of both faces, each with the
// material's dissolve as alpha, and its shininess clamped to GL's 0 to 128; triangles without a
// material get GL's default material. A corner without a normal takes its triangle's. Texturing is
// left off after a model that used a texture; a model without textures makes no texture call.
void drawModel(const Model& model, const std::vector<GLuint>& textures = {});

}  // namespace models
