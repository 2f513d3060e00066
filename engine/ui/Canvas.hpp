#pragma once
// A screen of user interface laid out in reference pixels (1280x720 by default) and scaled to
// the window. Its elements are the child objects below it; each is placed by its transform's
// local position (reference pixels, y up, from the parent's anchor) and sized by its UiRect.
// Moving an element far away (x = 9990) takes it and its children out of view and out of reach.
#include "engine/core/Draw2D.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Canvas : public Component {
public:
    float referenceWidth = 1280.0f;
    float referenceHeight = 720.0f;
    // On: the whole reference rect stays in view at the smaller of the width's and the height's
    // scale, and a window of another shape gets room at its sides or its top and bottom (where
    // elements anchored to the edges go); nothing laid out inside the reference is cut off.
    // Off: matchWidthOrHeight decides, and a window of another shape cuts off the reference's
    // edges.
    bool expand = true;
    // 0 scales by the width, 1 by the height, between blends the two (on a log scale).
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0; // higher draws on top and is hit first

    // Reference pixels to window pixels for a window of this size.
    float scaleFor(int windowWidth, int windowHeight) const;
};

// Size, anchors and pivot of a canvas element. The anchors are fractions of the parent's rect;
// apart they stretch the element with its parent, and `size` is then added to that span.
class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100.0f, 100.0f};

    // Stretches over the whole parent.
    void fill() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        size = {0, 0};
    }

    // Where the last layout put it, in window pixels (y down), and the scale to get there.
    const Rect& screenRect() const { return screen_; }
    Vector2 screenScale() const { return scale_; }
    // This element's own rect in reference pixels, its pivot at (0, 0), y up.
    const Rect& localRect() const { return local_; }
    bool laidOut() const { return laidOut_; }

private:
    friend class Gui;
    friend class ScrollRect;
    Rect screen_;
    Vector2 scale_{1, 1};
    Rect local_;
    bool laidOut_ = false;
};

} // namespace engine
