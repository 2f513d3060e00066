/*
 * A click only raises a flag for the game to find, and the answer comes back as text that is
 * copied onto the button's label.
 */
#include "content/ride/SaveReplay.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"

namespace content::ride {

using namespace engine;

void savereplay::ask() { asked = 1; }

void savereplay::update() {
    // Both strings start empty, so the label keeps "Save replay" until an answer is written.
    if (said == shown_) return;
    shown_ = said;
    if (Transform* label = transform().find("Text"))
        if (auto* t = label->object().getComponent<Text>()) t->text = said;
}

const MessageTable* savereplay::messages() const {
    static const MessageTable table = Messages<savereplay>().on("ask", &savereplay::ask).table;
    return &table;
}

SceneObject* saveReplayButton(Scene& s, SceneObject* parent, Vector2 at) {
    Button* save = ui::button(s, "savereplaybutton", parent, at, {260, 40}, "Save replay", Color::rgb8(150, 120, 220));
    save->object().addComponent<savereplay>();
    // The click finds its method by name, so "ask" must match the entry in messages().
    save->onClick.addCall(&save->object(), "ask");
    return &save->object();
}

} // namespace content::ride
