// The WebGL side of the fixed-function layer. The GL 1.1 names (glEnable, glClear, ...) belong to
// the layer's own entry points, so WebGL is reached through emscripten's emscripten_gl* names.

#include "webgl_renderer.h"

#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <cstdio>

namespace webgl {

using cpu_gl::Primitive;
using cpu_gl::Vertex;

namespace {

// The page's canvas, which holds the context.
constexpr const char* kCanvas = "#canvas";

// These locations are tied to the shader's attribute names before linking, and setUp() describes
// the vertex layout by them.
constexpr GLuint kPosition = 0;
constexpr GLuint kColour = 1;
constexpr GLuint kTexCoord = 2;

// The positions are already in clip space, so there is no matrix here. gl_PointSize has to be
// written, because without it the size of a drawn point is undefined.
const char* const kVertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec2 texCoord;
varying vec4 litColour;
varying vec2 texelAt;
void main() {
    gl_Position = position;
    gl_PointSize = 1.0;
    litColour = colour;
    texelAt = texCoord;
}
)";

// WebGL 1 does not promise highp in fragment shaders, and floats have no default precision there,
// so one must be declared either way.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 litColour;
varying vec2 texelAt;
uniform sampler2D image;
uniform bool textured;
void main() {
    // GL_MODULATE: the lit colour times the texel, alpha too.
    gl_FragColor = textured ? litColour * texture2D(image, texelAt) : litColour;
}
)";

// GL 1.1's GL_CLAMP also blends in the border colour at the edge; WebGL has no border.
GLint wrapMode(GLenum wrap) {
    return wrap == GL_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// A shader that did not compile, or a program that did not link, says so with its info log.
void checkStatus(GLuint object, GLenum status, void (*getStatus)(GLuint, GLenum, GLint*),
                 void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), const char* what) {
    // Starts as a failure, so a query that writes nothing is reported too.
    GLint ok = GL_FALSE;
    getStatus(object, status, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        getLog(object, sizeof log, nullptr, log);
        std::fprintf(stderr, "fixed-function %s: %s\n", what, log);
    }
}

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    checkStatus(shader, GL_COMPILE_STATUS, emscripten_glGetShaderiv, emscripten_glGetShaderInfoLog,
                "shader");
    return shader;
}

void setCapability(GLenum cap, bool on) {
    if (on) {
        emscripten_glEnable(cap);
    } else {
        emscripten_glDisable(cap);
    }
}

GLenum drawMode(Primitive p) {
    switch (p) {
        case Primitive::Lines:
            return GL_LINES;
        case Primitive::Points:
            return GL_POINTS;
        default:
            return GL_TRIANGLES;
    }
}

}  // namespace

void WebGLRenderer::drawingBufferSize(int& width, int& height) {
    // Set first, so that the caller gets 0 x 0 when there is no context.
    width = 0;
    height = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context != 0) {
        emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
    }
}

void WebGLRenderer::listenForContextLoss() {
    // Returning true calls preventDefault() on the loss, without which the browser never gives
    // the context back.
    emscripten_set_webglcontextlost_callback(
        kCanvas, this, EM_FALSE, [](int, const void*, void* renderer) -> EM_BOOL {
            // Browser callbacks are plain functions, so the renderer travels as their user data.
            // It must stay at the same address for as long as they are registered.
            static_cast<WebGLRenderer*>(renderer)->contextLost();
            return EM_TRUE;
        });
    emscripten_set_webglcontextrestored_callback(
        kCanvas, this, EM_FALSE, [](int, const void*, void* renderer) -> EM_BOOL {
            auto* self = static_cast<WebGLRenderer*>(renderer);
            // Nothing is rebuilt here: with ready_ false, the next draw() or clear() runs setUp()
            // on the returned context.
            self->lost_ = false;
            self->ready_ = false;
            return EM_FALSE;
        });
    // setUp() runs again after each loss, and this keeps it from registering the callbacks a
    // second time.
    listening_ = true;
}

// The lost objects are deleted only to free their names: WebGL does nothing with them now.
void WebGLRenderer::contextLost() {
    lost_ = true;
    // The program and the buffers have names only once setUp() has run.
    if (ready_) {
        emscripten_glDeleteProgram(program_);
        emscripten_glDeleteBuffers(1, &vertexBuffer_);
        emscripten_glDeleteBuffers(1, &indexBuffer_);
        ready_ = false;
    }
    for (auto& [id, uploaded] : textures_) {
        emscripten_glDeleteTextures(1, &uploaded.name);
    }
    // With its record gone, each texture looks new to useTexture() and is uploaded again. Texture
    // ids start at 1, so 0 matches none and the next one drawn is bound afresh.
    textures_.clear();
    boundTexture_ = 0;
}

// Runs from the first draw() or clear(), and from the first one after a lost context returned, so
// a context must be current by then. It leaves WebGL's state and the members that mirror it in
// agreement, which apply(), useTexture() and clear() rely on when they skip calls.
void WebGLRenderer::setUp() {
    if (!listening_) {
        listenForContextLoss();
    }
    program_ = emscripten_glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    emscripten_glAttachShader(program_, vs);
    emscripten_glAttachShader(program_, fs);
    // Attribute locations take effect at the next link, so these calls must come before it.
    emscripten_glBindAttribLocation(program_, kPosition, "position");
    emscripten_glBindAttribLocation(program_, kColour, "colour");
    emscripten_glBindAttribLocation(program_, kTexCoord, "texCoord");
    emscripten_glLinkProgram(program_);
    // The program keeps its attached shaders alive: deleting them now only marks them to go along
    // with it.
    emscripten_glDeleteShader(vs);
    emscripten_glDeleteShader(fs);
    checkStatus(program_, GL_LINK_STATUS, emscripten_glGetProgramiv, emscripten_glGetProgramInfoLog,
                "shader program");
    // glUniform1i writes to the program in use, so this comes before the uniforms are set. The
    // sampler reads texture unit 0, the unit that is active by default.
    emscripten_glUseProgram(program_);
    emscripten_glUniform1i(emscripten_glGetUniformLocation(program_, "image"), 0);
    texturedLocation_ = emscripten_glGetUniformLocation(program_, "textured");
    emscripten_glUniform1i(texturedLocation_, 0);
    sampling_ = false;

    emscripten_glGenBuffers(1, &vertexBuffer_);
    emscripten_glGenBuffers(1, &indexBuffer_);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the vertex buffer must be bound before the layout is described.
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    emscripten_glEnableVertexAttribArray(kPosition);
    emscripten_glEnableVertexAttribArray(kColour);
    emscripten_glEnableVertexAttribArray(kTexCoord);
    emscripten_glVertexAttribPointer(kPosition, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void*>(offsetof(Vertex, x)));
    emscripten_glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void*>(offsetof(Vertex, r)));
    emscripten_glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void*>(offsetof(Vertex, s)));

    // WebGL's defaults are GL's, but for the viewport, which is the canvas's size: everything
    // is set once here so that applied_ holds from now on.
    const DrawState gl;
    setCapability(GL_BLEND, gl.blend);
    emscripten_glBlendFunc(gl.blendSrc, gl.blendDst);
    setCapability(GL_DEPTH_TEST, gl.depthTest);
    emscripten_glDepthFunc(gl.depthFunc);
    emscripten_glDepthMask(gl.depthMask ? GL_TRUE : GL_FALSE);
    setCapability(GL_CULL_FACE, gl.cullFace);
    emscripten_glCullFace(gl.cullMode);
    // apply() never touches the front face or the line width, so this one setting lasts as long as
    // the context.
    emscripten_glFrontFace(GL_CCW);
    emscripten_glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
    emscripten_glLineWidth(1.0f);
    emscripten_glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    emscripten_glClearDepthf(1.0f);
    applied_ = gl;
    clearColour_ = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    clearDepth_ = 1.0f;
    // The new buffers have no storage yet. Capacities left over from an earlier context would make
    // upload() skip the allocation.
    vertexCapacity_ = 0;
    indexCapacity_ = 0;
    ready_ = true;
}

// Sets only what differs from applied_, so anything here that changes one of these settings in
// WebGL must record it in applied_ as well, or a later change would be skipped. The texture is not
// compared: useTexture() tracks it by id and serial.
void WebGLRenderer::apply(const DrawState& s) {
    DrawState& a = applied_;
    if (s.blend != a.blend) {
        setCapability(GL_BLEND, s.blend);
    }
    if (s.blendSrc != a.blendSrc || s.blendDst != a.blendDst) {
        emscripten_glBlendFunc(s.blendSrc, s.blendDst);
    }
    if (s.depthTest != a.depthTest) {
        setCapability(GL_DEPTH_TEST, s.depthTest);
    }
    if (s.depthFunc != a.depthFunc) {
        emscripten_glDepthFunc(s.depthFunc);
    }
    if (s.depthMask != a.depthMask) {
        emscripten_glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
    }
    if (s.cullFace != a.cullFace) {
        setCapability(GL_CULL_FACE, s.cullFace);
    }
    if (s.cullMode != a.cullMode) {
        emscripten_glCullFace(s.cullMode);
    }
    if (s.viewport[0] != a.viewport[0] || s.viewport[1] != a.viewport[1] ||
        s.viewport[2] != a.viewport[2] || s.viewport[3] != a.viewport[3]) {
        emscripten_glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    }
    a = s;
}

// The buffers stay bound from setUp on.
void WebGLRenderer::upload(GLenum target, std::size_t& capacity, const void* data,
                           std::size_t size) {
    // The first upload takes exactly its size, which also keeps the doubling from starting at 0
    // and never ending. After that it doubles: with a capacity of 100, a size of 350 goes through
    // 200 to 400.
    if (size > capacity) {
        capacity = capacity == 0 ? size : capacity;
        while (capacity < size) {
            capacity *= 2;
        }
        // This replaces the buffer's storage and drops its contents, which does no harm since
        // every upload writes its data from the start.
        emscripten_glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr,
                                GL_DYNAMIC_DRAW);
    }
    emscripten_glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
}

// The order matters: setUp() has to come before apply(), which compares against the state it
// established, and before upload(), which writes to the buffers it bound.
void WebGLRenderer::draw(const Batch& batch) {
    if (lost_) {
        return;
    }
    if (!ready_) {
        setUp();
    }
    apply(batch.state);
    useTexture(batch.state.texture);
    upload(GL_ARRAY_BUFFER, vertexCapacity_, batch.vertices.data(),
           batch.vertices.size() * sizeof(Vertex));
    upload(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, batch.indices.data(),
           batch.indices.size() * sizeof(batch.indices[0]));
    // With an index buffer bound, the pointer is a byte offset into it, so null means its start.
    // The count keeps the draw off older indices left behind this batch's.
    emscripten_glDrawElements(drawMode(batch.primitive), static_cast<GLsizei>(batch.indices.size()),
                              GL_UNSIGNED_SHORT, nullptr);
}

void WebGLRenderer::useTexture(const cpu_gl::Texture* texture) {
    if (texture != nullptr) {
        // A texture seen for the first time gets a record with name 0 and serial 0. Serials of
        // textures start at 1, so the comparison below always uploads it.
        Uploaded& u = textures_[texture->id];
        if (u.name == 0) {
            emscripten_glGenTextures(1, &u.name);
        }
        // The upload and the parameters act on whichever texture is bound, so binding comes first.
        if (boundTexture_ != texture->id) {
            emscripten_glBindTexture(GL_TEXTURE_2D, u.name);
            boundTexture_ = texture->id;
        }
        if (u.serial != texture->serial) {
            // RGBA rows are whole words: WebGL's default unpack alignment of 4 fits them.
            for (std::size_t i = 0; i < texture->levels.size(); ++i) {
                const cpu_gl::TextureLevel& l = texture->levels[i];
                // A level that was never given has no texels to send. With a filter that uses no
                // mipmaps, a texture can be complete despite such gaps.
                if (l.width > 0) {
                    emscripten_glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, l.width,
                                            l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
                }
            }
            emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                       static_cast<GLint>(texture->minFilter));
            emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                       static_cast<GLint>(texture->magFilter));
            emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(texture->wrapS));
            emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(texture->wrapT));
            u.serial = texture->serial;
        }
    }
    // An untextured batch only turns sampling off. The last texture stays bound, so returning to
    // it needs no new bind.
    const bool sampling = texture != nullptr;
    if (sampling != sampling_) {
        emscripten_glUniform1i(texturedLocation_, sampling ? 1 : 0);
        sampling_ = sampling;
    }
}

void WebGLRenderer::textureDeleted(std::uint64_t id) {
    const auto found = textures_.find(id);
    // A texture that was never drawn, or not since the context was lost, has no record here.
    if (found == textures_.end()) {
        return;
    }
    if (!lost_) {
        emscripten_glDeleteTextures(1, &found->second.name);
    }
    textures_.erase(found);
    // WebGL unbinds a texture when it is deleted, and the record has to follow.
    if (boundTexture_ == id) {
        boundTexture_ = 0;
    }
}

void WebGLRenderer::clear(GLbitfield mask, const Colour& colour, float depth,
                          const DrawState& state) {
    if (lost_) {
        return;
    }
    if (!ready_) {
        setUp();
    }
    // WebGL keeps the clear colour and depth between clears, so they are sent only when they
    // differ from the last ones.
    const Colour& c = clearColour_;
    if (colour.r != c.r || colour.g != c.g || colour.b != c.b || colour.a != c.a) {
        emscripten_glClearColor(colour.r, colour.g, colour.b, colour.a);
        clearColour_ = colour;
    }
    if (depth != clearDepth_) {
        emscripten_glClearDepthf(depth);
        clearDepth_ = depth;
    }
    // A clear writes depth only while the depth mask is on, so the caller's mask must be in force.
    // It is the only part of state used here, and updating just that field of applied_ leaves the
    // rest for apply() to compare at the next batch.
    if (state.depthMask != applied_.depthMask) {
        emscripten_glDepthMask(state.depthMask ? GL_TRUE : GL_FALSE);
        applied_.depthMask = state.depthMask;
    }
    // WebGL refuses the whole call if the mask has a bit it doesn't know, such as GL 1.1's
    // accumulation buffer, so other bits are taken out.
    emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

}  // namespace webgl
