#pragma once

// A model of what a program draws: fed the immediate-mode calls of a frame (the same values a
// GL layer receives), it keeps the triangles of every GL_TRIANGLES batch with the normal, texture
// coordinate and material colour current at each vertex, in the coordinates given to glVertex3f
// (before any modelview). Other primitives (lines, fans) are left out. The cloth's drawing makes
// one GL_TRIANGLES batch and its flames fans, so a frame's capture is the cloth as drawn.

#include <array>
#include <map>
#include <tuple>

#include <GL/gl.h>

#include "model.h"

namespace models {

class TriangleCapture {
public:
    // The calls, as GL takes them.
    void begin(GLenum mode);
    void end();
    // GL_AMBIENT_AND_DIFFUSE and GL_DIFFUSE set the colour the triangles take (as with lighting,
    // the diffuse colour and its alpha are what shows); other parameters change nothing here.
    void material(GLenum face, GLenum parameter, const GLfloat* values);
    void normal(GLfloat x, GLfloat y, GLfloat z);
    void texCoord(GLfloat s, GLfloat t);
    void vertex(GLfloat x, GLfloat y, GLfloat z);

    // The triangles so far as one group named groupName. Vertices that repeat the same position,
    // normal and texture coordinate are shared; each colour is a material "colour1", "colour2"...
    // in order of first use, its ambient and diffuse the colour, its dissolve the alpha. A triangle
    // whose corners have different colours takes the colour that two of them share, or its first
    // corner's when all three differ: OBJ gives a face one material, where GL blends the corners'.
    Model model(const std::string& groupName) const;

    // Forgets every triangle (a new frame).
    void clear();

    std::size_t triangleCount() const { return corners_.size() / 3; }

private:
    using Colour = std::array<float, 4>;
    struct CapturedCorner {
        Vec3 position;
        Vec3 normal;
        Vec2 texCoord;
        Colour colour;
    };

    bool inTriangles_ = false;
    std::size_t batchStart_ = 0;             // where the open batch's corners start
    Colour colour_{0.8f, 0.8f, 0.8f, 1.0f};  // GL's initial diffuse
    Vec3 normal_{0.0f, 0.0f, 1.0f};
    Vec2 texCoord_{0.0f, 0.0f};
    std::vector<CapturedCorner> corners_;  // whole triangles, three at a time
};

}  // namespace models
