#include "game/bicycle/bicyclerestart.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

// The menu's keys are bound while it waits off screen; they act only once it is shown.
bool bicyclerestart::shown() const { return transform().localPosition().x < 5000; }

void bicyclerestart::ajauudestaan() {
    if (!shown()) return;
    time().timeScale = 1;
    scenes().loadScene(scene().index());
}
void bicyclerestart::tallille() {
    if (!shown()) return;
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* bicyclerestart::messages() const {
    static const MessageTable t = Messages<bicyclerestart>()
                                      .on("ajauudestaan", &bicyclerestart::ajauudestaan)
                                      .on("tallille", &bicyclerestart::tallille)
                                      .table;
    return &t;
}

} // namespace game
