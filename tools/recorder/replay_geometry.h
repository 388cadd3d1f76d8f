#pragma once

// The glutGet queries of the window's geometry that a replay keeps (replay_format.h).

#include <GL/freeglut.h>

#include "replay_format.h"

// The ReplayGeometry of query, or -1 for one a replay does not keep.
inline int replayGeometryOf(GLenum query) {
    switch (query) {
        case GLUT_WINDOW_X:
            return static_cast<int>(ReplayGeometry::WindowX);
        case GLUT_WINDOW_Y:
            return static_cast<int>(ReplayGeometry::WindowY);
        case GLUT_WINDOW_WIDTH:
            return static_cast<int>(ReplayGeometry::WindowWidth);
        case GLUT_WINDOW_HEIGHT:
            return static_cast<int>(ReplayGeometry::WindowHeight);
        case GLUT_SCREEN_WIDTH:
            return static_cast<int>(ReplayGeometry::ScreenWidth);
        case GLUT_SCREEN_HEIGHT:
            return static_cast<int>(ReplayGeometry::ScreenHeight);
        default:
            return -1;
    }
}
