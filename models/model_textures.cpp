/*
 * Uploads the diffuse images of a model's materials as mipmapped GL textures and frees them again.
 * The list runs parallel to the model's materials, with 0 where a material has no image. These
 * calls need a current GL context.
 */
#include "model_textures.h"

#include <GL/glu.h>

namespace models {

GLuint uploadTexture(const Image& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter samples the smaller levels too, so the texture is usable only once the mipmaps
    // below are built.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Rows of any width: RGBA rows are whole words anyway, but GL's default unpacking is not
    // assumed to be what the image needs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.rgba.data());
    return texture;
}

std::vector<GLuint> loadMaterialTextures(const Model& model, const std::string& folder,
                                         std::string* error) {
    std::vector<GLuint> textures(model.materials.size(), 0);
    // "maps" becomes "maps/", while an empty folder adds no slash, which would make the path
    // absolute.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const std::string& map = model.materials[i].diffuseMap;
        if (map.empty()) {
            continue;
        }
        const std::optional<Image> image = loadImage(prefix + map, error);
        if (!image) {
            // One failed image drops the whole set: textures uploaded so far are freed, and the
            // list is returned empty.
            deleteTextures(textures);
            return textures;
        }
        textures[i] = uploadTexture(*image);
    }
    return textures;
}

void deleteTextures(std::vector<GLuint>& textures) {
    for (GLuint texture : textures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
    textures.clear();
}

}  // namespace models
