/*
 * Runs choosePark over a table of window and screen rectangles. The wanted point comes back when
 * the screen shows it, or when nothing of the window is shown; otherwise the centre of the
 * window's visible part does, in both coordinates even if only one was hidden.
 */
#include <gtest/gtest.h>

#include "park_point.h"

namespace {

TEST(ParkPoint, TheWantedPointUnlessTheScreenDoesNotShowIt) {
    // Most cases ask for (512, 512) on a 1280 x 1024 screen at the origin.
    struct Case {
        const char* what;
        PixelRect window;  // screen pixels
        int parkX;         // window pixels
        int parkY;
        // Defaults let a row stop after its expected point.
        int wantX = 512;
        int wantY = 512;
        PixelRect screen{0, 0, 1280, 1024};
    };
    // Reaches from x = -1280 up to 1280, so column 512 of a window at -1200 lies at -688 and is
    // shown.
    const PixelRect wide{-1280, 0, 2560, 1024};  // a second screen left of the first
    // With the window at x = -600, columns 600 to 1023 show, giving (600 + 1024) / 2 = 812.
    const Case cases[] = {
        {"the whole window on the screen", {-1, -1, 1024, 768}, 512, 512},
        {"the wanted point on the last row and column", {0, 0, 513, 513}, 512, 512},
        {"a window one row too short", {0, 0, 1024, 512}, 512, 256},
        {"a window one column too narrow", {0, 0, 512, 768}, 256, 384},
        {"a window 400 tall", {0, 0, 1024, 400}, 512, 200},
        {"the lower part off the screen", {0, 544, 1024, 768}, 512, 240},
        {"the right part off the screen", {900, 0, 1024, 768}, 190, 384},
        {"the left part off the screen", {-600, 0, 1024, 768}, 812, 384},
        {"the upper part off the screen", {0, -600, 1024, 768}, 512, 684},
        {"the wanted point shown, the rest off the screen", {-400, -400, 1024, 768}, 512, 512},
        {"a window larger than the screen", {-100, -100, 2000, 2000}, 740, 612, 50, 50},
        {"a screen that starts left of zero", {-1200, 100, 1024, 768}, 512, 512, 512, 512, wide},
        {"nothing of the window shown", {1300, 0, 1024, 768}, 512, 512},
        {"a window of no size", {0, 0, 0, 0}, 512, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParkPoint park = choosePark(c.wantX, c.wantY, c.window, c.screen);
        EXPECT_EQ(park.x, c.parkX);
        EXPECT_EQ(park.y, c.parkY);
    }
}

}  // namespace
