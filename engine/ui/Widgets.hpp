#pragma once
// What a canvas draws: text, images and plain colour blocks.
#include <memory>
#include <string>

#include "engine/core/Color.hpp"
#include "engine/core/Image.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

// Anything drawn on a canvas. Clicks stop at the topmost graphic that is a raycast target and
// go to the nearest widget at or above it.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The widget's state colour (pressed, disabled) on top of `color`; set by the widget.
    Color stateTint = Color::white();
    Color drawColor() const { return color * stateTint; }
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 14.0f; // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; } // labels let clicks through to what they label
    TextStyle style() const { return {fontSize, alignment, bold, wrap, lineSpacing}; }
    // The size the text takes in reference pixels; wrapped at `width` when > 0.
    Vector2 preferredSize(float width = 0.0f) const;
    // fontSize grown by the Gui's text scale, as far as the text still fits its box (never
    // below fontSize): what is drawn and measured.
    float shownFontSize() const;
};

// A sprite, or a plain colour without one, tinted by `color`.
class UiImage : public Graphic {
public:
    std::shared_ptr<Image> sprite;
    // A bar: only the left (or bottom) `fillAmount` of the image is drawn.
    enum class Fill { None, Horizontal, Vertical } fill = Fill::None;
    float fillAmount = 1.0f;
    float rotationDeg = 0.0f;
};

} // namespace engine
