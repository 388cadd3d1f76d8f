/*
 * Reads the current WebGL context's whole drawing buffer as RGBA bytes and repacks it as RGB.
 */
#include "frame_pixels_web.h"

#include <GL/gl.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

std::vector<unsigned char> readFramePixels(int* width, int* height) {
    glFlush();
    emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), width, height);
    const size_t pixels = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    std::vector<unsigned char> rgba(pixels * 4);
    // WebGL 1 promises RGBA with unsigned bytes, not RGB, so four bytes a pixel are read and the
    // loop drops each alpha.
    emscripten_glReadPixels(0, 0, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return rgb;
}
