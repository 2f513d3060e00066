/*
 * Builds a button whose click calls "ask" by name on the button's own object, where the SaveReplay
 * component sits, so renaming that handler means changing the string here too.
 */
#include "content/ride/SaveReplayButton.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ride/SaveReplay.hpp"

namespace content::ride {

using namespace engine;

SceneObject* saveReplayButton(Scene& s, SceneObject* parent, Vector2 at) {
    Button* save = ui::button(s, "savereplaybutton", parent, at, {260, 40}, "Save replay", Color::rgb8(150, 120, 220));
    save->object().addComponent<game::SaveReplay>();
    save->onClick.addCall(&save->object(), "ask");
    return &save->object();
}

} // namespace content::ride
