#pragma once

#include <gtest/gtest.h>

#include "pointer.h"

// Checks that the pointer layer reads (x, y) now.
inline void expectRead(int x, int y) {
    int rx = -1;
    int ry = -1;
    pointerRead(&rx, &ry);
    EXPECT_EQ(rx, x);
    EXPECT_EQ(ry, y);
}
