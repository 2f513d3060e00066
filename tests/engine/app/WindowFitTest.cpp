// Where the window opens: never bigger than the screen's usable area, centred on it.
#include <gtest/gtest.h>

#include "engine/app/Window.hpp"

using engine::fitWindow;
using engine::WindowRect;

TEST(WindowFit, ShrinksToTheUsableAreaKeepingItsShapeAndCentres) {
    struct Case {
        int width, height;
        WindowRect usable, frame, expected;
    } cases[] = {
        // Fits as asked: centred.
        {1280, 720, {0, 0, 1920, 1080}, {}, {320, 180, 1280, 720}},
        {1280, 720, {0, 0, 1280, 720}, {}, {0, 0, 1280, 720}},
        // Wider than the screen: as wide as it, 16:9 kept.
        {1280, 720, {0, 0, 1024, 768}, {}, {0, 96, 1024, 576}},
        // Taller than the screen: as tall as it.
        {2000, 2000, {0, 0, 1024, 768}, {}, {128, 0, 768, 768}},
        // A panel takes the top 32 pixels; a second screen sits to the right of the first.
        {1280, 720, {1920, 32, 1280, 992}, {}, {1920, 168, 1280, 720}},
        {1280, 720, {0, 32, 1024, 736}, {}, {0, 112, 1024, 576}},
        // A window manager's title bar (30) and 2-pixel borders: the decorated window fits.
        {1280, 720, {0, 0, 1024, 768}, {2, 30, 4, 32}, {2, 111, 1020, 573}},
        // Nothing asked: the game's own size.
        {0, 0, {0, 0, 1920, 1080}, {}, {320, 180, 1280, 720}},
    };
    for (const Case& c : cases) {
        const WindowRect r = fitWindow(c.width, c.height, c.usable, c.frame);
        EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << " on " << c.usable.width << "x" << c.usable.height
                                 << " gave " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_LE(r.x - c.frame.x, c.usable.x + c.usable.width - r.width - c.frame.width);
        EXPECT_GE(r.x - c.frame.x, c.usable.x);
        EXPECT_GE(r.y - c.frame.y, c.usable.y);
    }
}
