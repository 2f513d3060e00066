#pragma once
// The garage canvas's own widgets: white labels, buttons with bold white captions, and buttons
// that open or close a menu state. Every garage panel builds with these.
#include <string>

#include "content/garage/GarageLayout.hpp"
#include "engine/ui/Font.hpp"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace content::garage {

engine::Text* label(engine::Scene& s, std::string name, engine::SceneObject* parent, engine::Vector2 pos,
                    engine::Vector2 size, std::string text, float font,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::white());

// `font` 0 sizes the caption by the button's height.
engine::Button* button(engine::Scene& s, std::string name, engine::SceneObject* parent, engine::Vector2 pos,
                       engine::Vector2 size, std::string text, engine::Color color = kCanvas.button, float font = 0);

// A button that runs a menu state: its click opens (or closes) state `number`.
engine::Button* stateButton(engine::Scene& s, std::string name, engine::SceneObject* parent, engine::Vector2 pos,
                            engine::Vector2 size, std::string text, int number, bool close = false,
                            engine::Color color = kCanvas.button);

// A panel the menu states open by moving it to (0, 0) still shows `place`'s offset from there
// (a full window stays under the top bar, not half behind it): its rect is shifted off its
// position by the offset, its children with it.
void keepOffsetWhenOpened(engine::SceneObject& panel, const Place& place);

} // namespace content::garage
