#pragma once
// Small builders for canvas content: each makes one element the usual way (rect, graphic,
// widget and the children the widget drives), so layouts read as data.
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Selectables.hpp"

namespace engine::ui {

// A root object named `name` with a Canvas and a UiRect.
Canvas* canvas(Scene& scene, std::string name = "Canvas");
// An empty element at `pos` (reference pixels from the parent's centre) of `size`.
UiRect* element(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size);
UiImage* image(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size,
               Color color = Color::white());
Text* text(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string content,
           float fontSize = 24.0f, TextAnchor alignment = TextAnchor::MiddleCenter);
// An image with a Button and, when `label` is not empty, a centred Text child "Text".
Button* button(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string label = {},
               Color color = Color::white());
// Children as sliders usually have them: 0 "Background", 1 "Fill Area" with 0 "Fill",
// 2 "Handle Slide Area" with 0 "Handle".
Slider* slider(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, float minValue = 0,
               float maxValue = 1, float value = 0);
// Children: 0 "Background" with 0 "Checkmark", 1 "Label".
Toggle* toggle(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string label = {},
               bool on = false);
// Children: 0 "Placeholder", 1 "Text".
InputField* inputField(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size,
                       std::string placeholder = {});
// A clipped viewport with a child "Content" of `contentHeight` anchored at its top.
ScrollRect* scrollList(Scene& scene, std::string name, SceneObject* parent, Vector2 pos, Vector2 size,
                       float contentHeight);

} // namespace engine::ui
