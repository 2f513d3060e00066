/*
 * Copies a text template onto the scene's canvas, then overrides its position, its wording and, if
 * asked, its starting count.
 */
#include "game/bicycle/floatingtext.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/world/coinprefab.hpp"

namespace game {

using namespace engine;

SceneObject* floatingText(Scene& s, const std::string& path, Vector3 local, const std::string& text, float life) {
    SceneObject* canvas = s.find("Canvas");
    if (!canvas) return nullptr;
    SceneObject* o = s.instantiate(path, canvas->transform().position(), canvas->transform().rotation());
    if (!o) return nullptr;
    o->transform().setParent(&canvas->transform(), false);
    // Set after the parenting, so that the offset is measured from the canvas and not from the
    // world.
    o->transform().setLocalPosition(local);
    if (auto* t = o->getComponentInChildren<Text>(true)) t->text = text;
    if (!std::isnan(life))
        if (auto* c = o->getComponent<coinprefab>()) c->mytime = life;
    return o;
}

} // namespace game
