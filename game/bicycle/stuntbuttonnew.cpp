/*
 * Answers the "clickmenow" message by greying the UiImage on its own object; an object without
 * that image is left as it is, and a second press changes nothing more.
 */
#include "game/bicycle/stuntbuttonnew.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void stuntbuttonnew::clickmenow() {
    if (auto* image = object().getComponent<UiImage>()) image->color = Color::gray();
}

const MessageTable* stuntbuttonnew::messages() const {
    static const MessageTable t = Messages<stuntbuttonnew>().on("clickmenow", &stuntbuttonnew::clickmenow).table;
    return &t;
}

} // namespace game
