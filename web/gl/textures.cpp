// Texture objects and their images, with the checks GL makes before it accepts them.

#include "textures.h"

#include <cstddef>

namespace cpu_gl {

namespace {

// GL 1.1's largest level: a 2^kMaxLevel texture. WebGL guarantees at least 4096 too.
constexpr int kMaxLevel = 12;

// n & (n - 1) drops the lowest set bit, so it is zero only when a single bit was set: 8 & 7 is 0,
// but 6 & 5 is 4. Zero and negative sizes are refused before that test.
bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The result 0 doubles as "format not accepted", which image() checks for.
int componentsOf(GLenum format) {
    return format == GL_RGBA ? 4 : (format == GL_RGB ? 3 : 0);
}

// The mipmap filters are accepted only for minification, as magnification has no smaller level to
// choose from.
bool validFilter(GLenum filter, bool minifying) {
    switch (filter) {
        case GL_NEAREST:
        case GL_LINEAR:
            return true;
        case GL_NEAREST_MIPMAP_NEAREST:
        case GL_LINEAR_MIPMAP_NEAREST:
        case GL_NEAREST_MIPMAP_LINEAR:
        case GL_LINEAR_MIPMAP_LINEAR:
            return minifying;
        default:
            return false;
    }
}

}  // namespace

int unpackedRowBytes(int width, int components, int unpackAlignment) {
    const int bytes = width * components;
    // Rounds up to a multiple of the alignment, which must be above zero: 3 RGB texels are 9
    // bytes, and with an alignment of 4 that gives 12 / 4 * 4 = 12.
    return (bytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
}

bool Texture::complete() const {
    if (levels.empty() || levels[0].width == 0) {
        return false;
    }
    if (!mipmapped()) {
        return true;
    }
    int w = levels[0].width;
    int h = levels[0].height;
    // Walks the chain by halving: an 8 x 2 level 0 needs 4 x 1, 2 x 1 and 1 x 1 after it. The test
    // for 1 x 1 comes first, so a 1 x 1 level 0 is complete by itself.
    for (std::size_t i = 1;; ++i) {
        if (w == 1 && h == 1) {
            return true;
        }
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        // A level that was skipped has width 0 and so fails here too, since w is at least 1.
        if (i >= levels.size() || levels[i].width != w || levels[i].height != h) {
            return false;
        }
    }
}

Textures::Textures() {
    // The default texture exists from the start and remove() skips it, so bound_ always names an
    // entry of objects_.
    create(0);
}

Texture& Textures::create(GLuint name) {
    Texture& t = objects_[name];
    t.id = nextId_++;
    t.serial = nextSerial_++;
    return t;
}

void Textures::generate(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        // bind() may already have made a texture under a name the caller chose: after a bind of 1,
        // the first name given out is 2.
        while (objects_.count(nextName_) != 0) {
            ++nextName_;
        }
        // A name given out but not yet bound is in use: GL never hands it out twice.
        names[i] = nextName_;
        create(nextName_++);
    }
}

void Textures::remove(GLsizei n, const GLuint* names, std::vector<std::uint64_t>* removedIds) {
    for (GLsizei i = 0; i < n; ++i) {
        const auto found = objects_.find(names[i]);
        if (names[i] == 0 || found == objects_.end()) {
            continue;  // the default texture cannot be deleted; an unused name is ignored
        }
        // The id has to be read before the erase, which destroys the texture. Ids are appended to
        // the list, and whatever it held stays.
        removedIds->push_back(found->second.id);
        objects_.erase(found);
        if (bound_ == names[i]) {
            bound_ = 0;
        }
    }
}

void Textures::bind(GLenum target, GLuint name) {
    if (target != GL_TEXTURE_2D) {
        return;
    }
    // Binding an unused name makes the texture. A name that was deleted and is bound again gets a
    // new id, so it can't be taken for the old one.
    if (objects_.count(name) == 0) {
        create(name);
    }
    bound_ = name;
}

bool Textures::image(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                     GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels,
                     int unpackAlignment) {
    const bool knownInternal = internalFormat == 3 || internalFormat == 4 ||
                               internalFormat == GL_RGB || internalFormat == GL_RGBA;
    const int components = componentsOf(format);
    // Every check comes before the texture is touched, so a refusal leaves it as it was. The size
    // limit also keeps y * width below within an int.
    if (target != GL_TEXTURE_2D || level < 0 || level > kMaxLevel || !knownInternal ||
        components == 0 || type != GL_UNSIGNED_BYTE || border != 0 || !powerOfTwo(width) ||
        !powerOfTwo(height) || width > (1 << kMaxLevel) || height > (1 << kMaxLevel)) {
        return false;
    }
    Texture& t = objects_[bound_];
    // Levels may arrive in any order: giving level 3 first leaves levels 0 to 2 with width 0.
    if (t.levels.size() <= static_cast<std::size_t>(level)) {
        t.levels.resize(static_cast<std::size_t>(level) + 1);
    }
    TextureLevel& l = t.levels[static_cast<std::size_t>(level)];
    l.width = width;
    l.height = height;
    l.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0xff);
    // No pixels leaves the level's texels undefined; white is as good as any.
    if (pixels != nullptr) {
        const auto* source = static_cast<const std::uint8_t*>(pixels);
        // The stride follows the caller's format, while the kept rows are always 4 bytes a texel
        // without padding.
        const int stride = unpackedRowBytes(width, components, unpackAlignment);
        const bool rgbOnly = internalFormat == 3 || internalFormat == GL_RGB;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = source + static_cast<std::ptrdiff_t>(y) * stride;
            std::uint8_t* out = l.rgba.data() + static_cast<std::size_t>(y * width) * 4;
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    out[x * 4 + c] = row[x * components + c];
                }
                // An RGB internal format keeps no alpha: the texel's is 1.
                out[x * 4 + 3] = components == 4 && !rgbOnly ? row[x * 4 + 3] : 0xff;
            }
        }
    }
    t.serial = nextSerial_++;
    return true;
}

bool Textures::parameter(GLenum target, GLenum pname, GLint value) {
    if (target != GL_TEXTURE_2D) {
        return false;
    }
    Texture& t = objects_[bound_];
    const auto filter = static_cast<GLenum>(value);
    switch (pname) {
        case GL_TEXTURE_MIN_FILTER:
            if (!validFilter(filter, true)) {
                return false;
            }
            t.minFilter = filter;
            break;
        case GL_TEXTURE_MAG_FILTER:
            if (!validFilter(filter, false)) {
                return false;
            }
            t.magFilter = filter;
            break;
        case GL_TEXTURE_WRAP_S:
        case GL_TEXTURE_WRAP_T:
            if (filter != GL_REPEAT && filter != GL_CLAMP) {
                return false;
            }
            (pname == GL_TEXTURE_WRAP_S ? t.wrapS : t.wrapT) = filter;
            break;
        default:
            return false;
    }
    // Only an accepted value gets here. The serial moves on even if the value is the one already
    // set.
    t.serial = nextSerial_++;
    return true;
}

// The pointer leads into the map, whose entries stay in place until erased, so it holds until this
// texture is deleted.
const Texture* Textures::completeBound() const {
    const Texture& t = objects_.at(bound_);
    return t.complete() ? &t : nullptr;
}

}  // namespace cpu_gl
