// The cloth's surface: two triangles per grid cell in one immediate-mode batch.

#include "cloth.h"

#include <GL/gl.h>

namespace {

constexpr float kClothColour[4] = {0.0f, 0.0f, 0.8f, 1.0f};
// Burning points are nearly see-through, so the fire seems to eat into the cloth.
constexpr float kBurningColour[4] = {0.0f, 0.0f, 0.8f, 0.1f};

}  // namespace

void Cloth::draw() {
    // The emitters of the previous frame leave an additive blend behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    // Every vertex sets its own colour below, so this changes no pixel; it is part of the frame's
    // call stream, which the programs keep call for call.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kClothColour);

    auto vertex = [this](int k) {
        const clothPoint& p = points[k];
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE,
                     p.burning ? kBurningColour : kClothColour);
        glTexCoord2f(texCoords[k][0], texCoords[k][1]);
        // The normal stays in simulation space, y unflipped, as the step left it.
        glNormal3f(p.normal[0], p.normal[1], p.normal[2]);
        glVertex3f(p.pos[0], -p.pos[1], p.pos[2]);
    };
    auto triangle = [this, &vertex](int a, int b, int c) {
        if (showSprings || points[a].burnt || points[b].burnt || points[c].burnt) {
            return;
        }
        vertex(a);
        vertex(b);
        vertex(c);
    };

    constexpr int S = kSide;
    for (int r = 0; r < S - 1; ++r) {
        for (int c = 0; c < S - 1; ++c) {
            const int i = index(r, c);
            triangle(i, i + S, i + S + 1);
            triangle(i, i + S + 1, i + 1);
        }
    }

    glEnd();
    // Depth writes are already on: the emitters turn them back on after their particles. This
    // changes nothing either, and stays for the same reason as the material above.
    glDepthMask(GL_TRUE);
}
