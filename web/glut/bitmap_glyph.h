#pragma once

// One glyph of a bitmap font as glBitmap draws it: the generated tables (glyphs_from_bdf.py)
// hold an array of these and one array of bits that every glyph points into.
struct BitmapGlyph {
    int width;   // pixels
    int height;  // pixels
    int xorig;   // the glyph's origin from its bitmap's lower-left corner, pixels
    int yorig;
    int advance;  // how far the raster position moves on, pixels
    int offset;   // first byte of its rows (bottom row first, each padded to four bytes)
};
