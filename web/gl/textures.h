#pragma once

// GL 1.1's 2D texture objects, as far as the models library uses them: names made, bound and
// deleted, images of each mipmap level given as RGB or RGBA bytes (kept as RGBA, which GL's
// modulate function treats alike: an RGB texel's alpha is 1), and the filters and wrap modes.
// The texels are kept here, on the CPU, so that a renderer can upload them again after it lost
// them (a lost WebGL context).
//
// Not implemented: other formats and types, borders, sub-images, copies, the texture matrix,
// priorities and proxies; a call with any of them is ignored. GL_CLAMP is kept as given, and a
// renderer without it (WebGL) clamps to the edge instead.

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <vector>

namespace cpu_gl {

struct TextureLevel {
    int width = 0;  // 0: the level was never given
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom-up, 4 bytes a texel, no padding
};

struct Texture {
    std::uint64_t id = 0;      // never reused, unlike GL's names
    std::uint64_t serial = 0;  // changes with every change of what follows
    std::vector<TextureLevel> levels;
    GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;  // GL's initial values
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_REPEAT;
    GLenum wrapT = GL_REPEAT;

    bool mipmapped() const { return minFilter != GL_NEAREST && minFilter != GL_LINEAR; }
    // GL's completeness: a level 0, and with a mipmap filter every level down to 1 x 1, each
    // half the one above (never less than 1). An incomplete texture draws as if texturing were
    // off.
    bool complete() const;
};

class Textures {
public:
    Textures();

    void generate(GLsizei n, GLuint* names);
    // Deleting the bound texture binds the default one (name 0) instead.
    void remove(GLsizei n, const GLuint* names, std::vector<std::uint64_t>* removedIds);
    void bind(GLenum target, GLuint name);
    // glTexImage2D; false when GL would refuse it (and nothing changed).
    bool image(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
               GLint border, GLenum format, GLenum type, const void* pixels, int unpackAlignment);
    // glTexParameter; false when GL would refuse it.
    bool parameter(GLenum target, GLenum pname, GLint value);

    // The bound texture, or nullptr when it is incomplete.
    const Texture* completeBound() const;

private:
    Texture& create(GLuint name);

    std::map<GLuint, Texture> objects_;  // name 0 is the default texture
    GLuint bound_ = 0;
    GLuint nextName_ = 1;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
};

// Bytes of a row of width texels of a format's components, padded to the unpack alignment.
int unpackedRowBytes(int width, int components, int unpackAlignment);

}  // namespace cpu_gl
