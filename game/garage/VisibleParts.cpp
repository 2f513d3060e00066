/*
 * Turns a stored option number into the single active model under each holder of its category.
 */
#include "game/garage/VisibleParts.hpp"

#include "engine/scene/SceneObject.hpp"
#include "game/garage/GarageRules.hpp"

namespace game::visibleparts {

void show(engine::SceneObject* root, int category, int option) {
    if (!root) return;
    const int o = garagerules::validOption(option);
    for (const Holder& h : kHolders) {
        if (h.category != category) continue;
        for (std::string_view name : h.names) {
            if (name.empty()) continue;
            engine::Transform* holder = root->transform().findInDescendants(name);
            if (!holder) continue;
            // Options count from 1 and children from 0: option 3 activates child 2 and switches
            // its siblings off.
            for (int i = 0; i < holder->childCount(); ++i) holder->getChild(i)->object().setActive(i == o - 1);
        }
    }
}

} // namespace game::visibleparts
