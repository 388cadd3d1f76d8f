// Runs the shared lighting cases through the real GL (Mesa on Linux) and prints, for each, the
// lit vertex as feedback mode returns it, or the raster position: window x, y, z and RGBA, or
// "none" where GL draws nothing.

#include "lighting_cases.h"

#include <GL/freeglut_std.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>

namespace {

// GLUT display callback that works through all the cases in one GL context, printing one line for
// each in order. State outlives each pass, so every case sets again whatever it varies.
void probe() {
    using lighting_cases::Case;
    lighting_cases::Generator cases;
    glViewport(0, 0, lighting_cases::kWindow, lighting_cases::kWindow);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (int k = 0; k < lighting_cases::kCount; ++k) {
        const Case c = cases.next();
        glMatrixMode(GL_PROJECTION);
        // gluPerspective multiplies onto the current matrix, so without this reset the second case
        // would have two projections stacked.
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        // Clears the previous case's translate, rotate and scale before the light's position and
        // direction are transformed by this matrix.
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, c.lightPosition);
        glLightfv(GL_LIGHT0, GL_AMBIENT, c.lightAmbient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, c.lightDiffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, c.lightSpecular);
        glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, c.attenuation[0]);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, c.attenuation[1]);
        glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, c.attenuation[2]);
        glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, c.spotDirection);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, c.spotExponent);
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, c.spotCutoff);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, c.localViewer);
        glTranslatef(c.translate[0], c.translate[1], c.translate[2]);
        glRotatef(c.rotate[0], c.rotate[1], c.rotate[2], c.rotate[3]);
        glScalef(c.scale[0], c.scale[1], c.scale[2]);
        glMaterialfv(GL_FRONT, GL_AMBIENT, c.ambient);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, c.diffuse);
        glMaterialfv(GL_FRONT, GL_SPECULAR, c.specular);
        glMaterialfv(GL_FRONT, GL_EMISSION, c.emission);
        glMaterialf(GL_FRONT, GL_SHININESS, c.shininess);
        glNormal3f(c.normal[0], c.normal[1], c.normal[2]);
        float out[8] = {};
        bool drawn = false;
        if (c.raster) {
            glRasterPos2f(c.vertex[0], c.vertex[1]);
            GLboolean valid = GL_FALSE;
            glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
            // Writes four floats, the last being w in out[3]. The colour read next starts at that
            // same slot and overwrites it, leaving x, y, z, RGBA in out[0] to out[6]; swapping the
            // two reads would lose the red value.
            glGetFloatv(GL_CURRENT_RASTER_POSITION, out);
            glGetFloatv(GL_CURRENT_RASTER_COLOR, out + 3);
            drawn = valid == GL_TRUE;
        } else {
            GLfloat feedback[16];
            // GL wants the buffer named before feedback mode is entered. One point needs 8 of the
            // 16 floats, and a clipped point writes none, so the count returned on leaving the
            // mode tells whether it was drawn.
            glFeedbackBuffer(16, GL_3D_COLOR, feedback);
            glRenderMode(GL_FEEDBACK);
            glBegin(GL_POINTS);
            glVertex3f(c.vertex[0], c.vertex[1], c.vertex[2]);
            glEnd();
            // A point token, then x, y, z and the colour.
            drawn = glRenderMode(GL_RENDER) == 8;
            for (int i = 0; i < 7; ++i) {
                out[i] = feedback[1 + i];
            }
        }
        if (drawn) {
            // Nine significant digits are enough for a float to survive the trip through text
            // unchanged.
            std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", out[0], out[1], out[2], out[3],
                        out[4], out[5], out[6]);
        } else {
            std::printf("none\n");
        }
    }
    std::fflush(stdout);
    // Ends the process after one pass; a further redraw would run the callback again and print
    // more lines than there are cases.
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    // RGBA mode gives feedback four colour values per vertex, where colour index mode would give
    // one.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(lighting_cases::kWindow, lighting_cases::kWindow);
    glutCreateWindow("mesa lighting probe");
    // The GL work waits for the callback, by which time glutCreateWindow has made a context
    // current.
    glutDisplayFunc(probe);
    glutMainLoop();
    return 0;
}
