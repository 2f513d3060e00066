/*
 * Copies the sprite and colour of one of three images onto this object's own image, chosen by a
 * step counter that wraps.
 */
#include "game/modes/tutpicanim.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

// The pictures are images whose sprites the one on this object takes in turn.
void tutpicanim::fixedUpdate() {
    ++timeriaa;
    UiImage* shown = nullptr;
    if (timeriaa >= 1 && timeriaa <= 49) shown = kuva1;
    else if (timeriaa >= 50 && timeriaa <= 99) shown = kuva2;
    else if (timeriaa >= 100 && timeriaa <= 199) shown = kuva3;
    else if (timeriaa >= 200) timeriaa = 0;
    // At step 200 the counter returns to 0 and shown stays null, so the third picture simply
    // remains for that step.
    if (auto* image = object().getComponent<UiImage>(); image && shown) {
        image->sprite = shown->sprite;
        image->color = shown->color;
    }
}

const MessageTable* tutpicanim::messages() const {
    static const MessageTable t = Messages<tutpicanim>().table;
    return &t;
}

} // namespace game
