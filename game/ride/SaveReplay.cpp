#include "game/ride/SaveReplay.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void savereplay::ask() { asked = 1; }

void savereplay::update() {
    if (said == shown_) return;
    shown_ = said;
    if (Transform* label = transform().find("Text"))
        if (auto* t = label->object().getComponent<Text>()) t->text = said;
}

const MessageTable* savereplay::messages() const {
    static const MessageTable table = Messages<savereplay>().on("ask", &savereplay::ask).table;
    return &table;
}

} // namespace game
