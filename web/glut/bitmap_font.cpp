// The 8x13 bitmap font, which emscripten's GLUT lacks: each character is one glBitmap at the
// current raster position, which then moves on by the character's width, as with freeglut on
// the desktop. The glyphs are generated at build time from the X server's fixed font (see
// CMakeLists.txt), so they are the desktop's own 8x13 letters.

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "bitmap_glyph.h"

namespace {
#include "fixed_8x13_glyphs.inc"
}  // namespace

extern "C" {

// GLUT names a font by the address of a variable of this name; its value is never read.
void* glutBitmap8By13 = nullptr;

void glutBitmapCharacter(void* font, int character) {
    // freeglut draws nothing for a font it does not have or a code outside the font.
    if (font != GLUT_BITMAP_8_BY_13 || character < 0 || character > 255) {
        return;
    }
    const BitmapGlyph& g = kFixed8x13Glyphs[character];
    glBitmap(g.width, g.height, static_cast<float>(g.xorig), static_cast<float>(g.yorig),
             static_cast<float>(g.advance), 0.0f, kFixed8x13Bits + g.offset);
}

}  // extern "C"
