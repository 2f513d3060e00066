/*
 * Checks the list of quads the overlay holds after a frame, and the values immediate-mode widgets
 * return. The tests build a scene in UiWorld's callback, set input, run a frame and then look at
 * the result. HudDrawer lets a test pass its drawing code as a lambda, which onDraw runs with the
 * current Gui. Those lambdas capture locals by reference, so such locals are declared before the
 * UiWorld and outlive it.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.hpp"

using namespace engine;
using namespace engine::testing;

namespace {

// Immediate-mode drawing as game behaviours do it.
class HudDrawer : public Behaviour {
public:
    std::function<void(Gui&)> draw;
    void onDraw() override {
        if (draw) draw(gui());
    }
};

// Layout is float arithmetic, so each component may differ by less than a thousandth of a pixel.
bool sameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.width - b.width) < 1e-3f &&
           std::abs(a.height - b.height) < 1e-3f;
}

} // namespace

TEST(CanvasDrawing, ARedImageLandsAtItsCanvasPosition) {
    UiWorld w([](Scene& s) {
        ui::image(s, "red", s.find("Canvas"), {-340, 160}, {200, 100}, Color::red());
        auto* hidden = ui::image(s, "hidden", s.find("Canvas"), {0, 0}, {50, 50}, Color::blue());
        // The image stays active and only its position changes, so the quad count below shows that
        // being far outside the 1280 pixel window is enough to drop it.
        hidden->transform().setLocalPosition({9990, 150, 0});
    });
    w.frame();
    const auto& quads = w.h.runtime.overlay().quads;
    ASSERT_EQ(quads.size(), 1u); // the parked image draws nothing
    // Canvas y runs up and window y runs down. The image centre is at (640 - 340, 360 - 160) =
    // (300, 200), and half the size off that gives the top-left corner (200, 150).
    EXPECT_TRUE(sameRect(quads[0].rect, {640 - 340 - 100, 360 - 160 - 50, 200, 100}));
    EXPECT_EQ(quads[0].color, Color::red());
    EXPECT_EQ(quads[0].texture, nullptr);
}

TEST(CanvasDrawing, ChildrenDrawAfterParentsAndPressedButtonsDarken) {
    UiWorld w([](Scene& s) {
        Button* b = ui::button(s, "b", s.find("Canvas"), {0, 0}, {300, 80}, "Play");
        (void)b;
    });
    w.frame();
    const auto& q = w.h.runtime.overlay().quads;
    ASSERT_GT(q.size(), 1u);
    EXPECT_EQ(q[0].texture, nullptr);                            // the button image first
    EXPECT_EQ(q[1].texture, &w.h.runtime.gui().fonts().atlas()); // then its label's glyphs
    EXPECT_EQ(q.size(), 1u + 4u);                                // "Play"
    for (size_t i = 1; i < q.size(); ++i) EXPECT_TRUE(q[0].rect.contains(q[i].rect.x, q[i].rect.y));
    EXPECT_EQ(q[0].color, Color::white());
    // The label's glyphs span what measuring it says.
    Text* label = w.h.component<Text>("Text");
    float left = q[1].rect.x, right = q.back().rect.x + q.back().rect.width;
    // Glyph boxes need not fill the widths the text advances by, so the span may miss the measured
    // width by a quarter of the font size.
    EXPECT_NEAR(right - left, label->preferredSize().x, label->fontSize * 0.25f);
    w.input().pointerDown(0, at(0, 0));
    w.frame();
    // The idle button was pure white, so any darkening brings red below 1.
    EXPECT_LT(w.h.runtime.overlay().quads[0].color.r, 1.0f);
}

TEST(CanvasDrawing, ScrollListChildrenAreClippedToTheViewport) {
    UiWorld w([](Scene& s) {
        ScrollRect* list = ui::scrollList(s, "list", s.find("Canvas"), {0, 0}, {300, 300}, 1000);
        auto* row = ui::image(s, "row", &list->content->object(), {0, -100}, {280, 40}, Color::green());
        // With both anchors at the top centre of the content, y -100 means 100 pixels below its
        // top edge, which is inside the 300 pixel viewport.
        row->object().getComponent<UiRect>()->anchorMin = row->object().getComponent<UiRect>()->anchorMax = {0.5f, 1};
    });
    w.frame();
    const auto& q = w.h.runtime.overlay().quads;
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].clip.width, 0); // the viewport itself is not clipped
    // The viewport is 300 square around the window centre: 640 - 150 = 490 and 360 - 150 = 210.
    EXPECT_TRUE(sameRect(q[1].clip, {490, 210, 300, 300}));
}

TEST(ImmediateMode, LabelTextureAndDepthOrder) {
    Image black(4, 4, Color::black());
    UiWorld w([&](Scene& s) {
        ui::image(s, "panel", s.find("Canvas"), {0, 0}, {100, 100}, Color::green());
        auto* fade = s.createObject("fade")->addComponent<HudDrawer>();
        fade->draw = [&](Gui& g) {
            g.depth = -1000; // in front of everything else drawn this way
            g.drawTexture({0, 0, 1280, 720}, &black, Color(0, 0, 0, 0.5f));
        };
        auto* fps = s.createObject("fps")->addComponent<HudDrawer>();
        fps->draw = [](Gui& g) {
            LabelStyle st;
            st.fontSize = 36;
            st.color = Color::red();
            g.label({0, 240, 1280, 14}, "16.7 ms (60 fps)", st);
        };
    });
    w.frame();
    const auto& q = w.h.runtime.overlay().quads;
    ASSERT_GT(q.size(), 3u);
    EXPECT_EQ(q.front().color, Color::green()); // the canvas comes first
    EXPECT_EQ(q.back().texture, &black);        // the fade, drawn last although called first
    EXPECT_EQ(q.back().color.a, 0.5f);
    int red = 0;
    for (auto& quad : q)
        if (quad.color == Color::red()) {
            ++red;
            EXPECT_GE(quad.rect.y, 240 - 1);
            EXPECT_LT(quad.rect.x, 1280);
        }
    EXPECT_EQ(red, 13); // the glyphs of "16.7 ms (60 fps)" less its spaces
}

TEST(ImmediateMode, VerticalSliderFollowsThePointer) {
    float value = 0.0f;
    UiWorld w([&](Scene& s) {
        auto* d = s.createObject("slider")->addComponent<HudDrawer>();
        // The slider's result is passed back in as its value on the next draw, so the test's
        // variable carries the position from frame to frame.
        d->draw = [&](Gui& g) { value = g.verticalSlider({1200, 100, 40, 400}, value, 10.0f, 0.0f); };
    });
    w.frame();
    EXPECT_FLOAT_EQ(value, 0.0f);
    // The track covers y 100 to 500, so y 200 is 100 / 400 = 0.25 of the way and the value is 10 -
    // 0.25 * 10 = 7.5.
    w.input().pointerDown(0, {1220, 200}); // a quarter down from the top (10) to the bottom (0)
    w.frame();
    EXPECT_FLOAT_EQ(value, 7.5f);
    w.input().pointerMove(0, {1000, 500}); // off to the side: still dragging, at the bottom
    w.frame();
    EXPECT_FLOAT_EQ(value, 0.0f);
    w.input().pointerUp(0, {1000, 500});
    w.frame();
    // The height matters: y 150 lies within the track's range and would give 8.75 if the press
    // were taken by height alone.
    w.input().pointerDown(0, {600, 150}); // a press elsewhere does not move it
    w.frame();
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST(ImmediateMode, ButtonClicksOnRelease) {
    int clicks = 0;
    UiWorld w([&](Scene& s) {
        auto* d = s.createObject("b")->addComponent<HudDrawer>();
        d->draw = [&](Gui& g) { clicks += g.button({10, 10, 100, 40}, "OK"); };
    });
    w.input().pointerDown(0, {50, 30});
    w.frame();
    EXPECT_EQ(clicks, 0);
    w.input().pointerUp(0, {50, 30});
    w.frame();
    EXPECT_EQ(clicks, 1);
}
