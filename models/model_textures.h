#pragma once

// Images into GL textures: mipmapped as the programs ask (GL_LINEAR_MIPMAP_LINEAR), one texture
// per material that names an image.

#include <string>
#include <vector>

#include <GL/gl.h>

#include "image_loader.h"
#include "model.h"

namespace models {

// A new texture holding the image with its mipmaps (gluBuild2DMipmaps), repeating, bound to
// GL_TEXTURE_2D when it returns.
GLuint uploadTexture(const Image& image);

// The texture of each material (0 where a material names no image), its image read from the
// model's folder. When an image cannot be read, the textures made so far are deleted, the list
// comes back empty and *error (when given) says why.
std::vector<GLuint> loadMaterialTextures(const Model& model, const std::string& folder,
                                         std::string* error = nullptr);

// Deletes the textures of loadMaterialTextures and empties the list.
void deleteTextures(std::vector<GLuint>& textures);

}  // namespace models
