#pragma once
// Stands in for the showcase's canvas until it has real widgets: a plain quad in the overlay,
// placed in 1280x720 reference pixels and scaled to the window.
#include "engine/core/Color.hpp"
#include "engine/core/Draw2D.hpp"
#include "engine/scene/Component.hpp"

namespace content {

class CanvasPlaceholder : public engine::Behaviour {
  public:
    engine::Rect rect;
    engine::Color color = engine::Color::red();

    void lateUpdate() override;
};

} // namespace content
