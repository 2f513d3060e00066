/*
 * A press only raises a flag in ask(), while update() carries `said` to the button's label.
 */
#include "game/ride/SaveReplay.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void SaveReplay::ask() { asked = 1; }

void SaveReplay::update() {
    // The label is looked up only after the text changes, not every frame.
    if (said == shown_) return;
    shown_ = said;
    if (Transform* label = transform().find("Text"))
        if (auto* t = label->object().getComponent<Text>()) t->text = said;
}

const MessageTable* SaveReplay::messages() const {
    static const MessageTable table = Messages<SaveReplay>().on("ask", &SaveReplay::ask).table;
    return &table;
}

} // namespace game
