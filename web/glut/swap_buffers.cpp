// glutSwapBuffers: emscripten's does nothing, since the browser shows the canvas once the frame's
// callback returns. The GL layer gathers the frame's drawing into batches, so the swap is where
// the last of it is drawn.

#include <GL/freeglut.h>
#include <GL/gl.h>

extern "C" void glutSwapBuffers() {
    glFlush();
}
