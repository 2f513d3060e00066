#pragma once
// The settings' labels: the Text on a named object or on its button's label.
#include <string>
#include <string_view>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game::settingstext {

bool set(engine::SceneObject* o, const std::string& text);
bool set(engine::Scene& s, std::string_view name, const std::string& text);
std::string get(engine::SceneObject* o);

} // namespace game::settingstext
