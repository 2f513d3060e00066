/*
 * Reads or writes the Text found on an object, or failing that among its children. A null object
 * or one without a Text gives false or an empty string.
 */
#include "game/settings/SettingsText.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"

namespace game::settingstext {

using namespace engine;

static Text* textOf(SceneObject* o) {
    if (!o) return nullptr;
    Text* t = o->getComponent<Text>();
    return t ? t : o->getComponentInChildren<Text>(true);
}

bool set(SceneObject* o, const std::string& text) {
    Text* t = textOf(o);
    if (t) t->text = text;
    return t != nullptr;
}

// findAny's result needs no test, since textOf accepts null.
bool set(Scene& s, std::string_view name, const std::string& text) { return set(s.findAny(name), text); }

std::string get(SceneObject* o) {
    Text* t = textOf(o);
    return t ? t->text : std::string();
}

} // namespace game::settingstext
