// The pixel checks that the journeys and the screenshot tests lean on, on pictures made here:
// a bike-like blob over a sky and a road, a text-like stroke on a card.
#include <gtest/gtest.h>

#include "tests/play/ScreenCheck.hpp"

using engine::Color;
using engine::Image;
using screencheck::Box;

namespace {

// Sky over road, split at 60 % of the height, like a ride seen side-on.
Image skyAndRoad(int w = 320, int h = 180) {
    Image img(w, h, Color::rgb8(120, 170, 230));
    for (int y = h * 6 / 10; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, Color::rgb8(70, 70, 75));
    return img;
}

void fill(Image& img, Box b, Color c) {
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) img.set(x, y, c);
}

} // namespace

TEST(ScreenCheck, ABikeInItsBoxStandsOffTheRoadAndSkyAroundIt) {
    const Box box{100, 70, 80, 60}; // across the horizon, as a bike on the road is
    Image empty = skyAndRoad();
    EXPECT_LT(screencheck::unlikeSurroundings(empty, box), 0.01);
    Image bike = skyAndRoad();
    fill(bike, {110, 80, 60, 25}, Color::rgb8(230, 110, 20)); // body
    fill(bike, {115, 105, 15, 20}, Color::rgb8(15, 15, 15));  // wheels
    fill(bike, {160, 105, 15, 20}, Color::rgb8(15, 15, 15));
    EXPECT_GT(screencheck::unlikeSurroundings(bike, box), 0.3);
    // One wheel left over, as a half-drawn bike shows.
    Image wheel = skyAndRoad();
    fill(wheel, {115, 105, 15, 20}, Color::rgb8(15, 15, 15));
    EXPECT_LT(screencheck::unlikeSurroundings(wheel, box), 0.15);
}

TEST(ScreenCheck, ClearedWindowsTextsAndMotion) {
    Image black(200, 100, Color::rgb8(0, 0, 0));
    EXPECT_EQ(screencheck::distinctColours(black, screencheck::whole(black)), 1);
    Image scene = skyAndRoad();
    EXPECT_EQ(screencheck::distinctColours(scene, screencheck::whole(scene)), 2);

    Image card(200, 100, Color::rgb8(20, 22, 30));
    const Box text{20, 20, 160, 30};
    EXPECT_EQ(screencheck::inkShare(card, text), 0.0);
    for (int x = 25; x < 175; x += 6) fill(card, {x, 25, 2, 20}, Color::rgb8(255, 255, 255)); // glyph stems
    EXPECT_GT(screencheck::inkShare(card, text), 0.1);

    Image a = skyAndRoad(), b = skyAndRoad();
    EXPECT_EQ(screencheck::changedShare(a, b, screencheck::whole(a)), 0.0);
    fill(b, {10, 10, 50, 50}, Color::rgb8(200, 30, 30));
    EXPECT_GT(screencheck::changedShare(a, b, screencheck::whole(a)), 0.03);
    EXPECT_EQ(screencheck::changedShare(a, Image(10, 10), screencheck::whole(a)), 1.0) << "sizes differ";
}
