/*
 * Guards the menu's two choices with a short key lockout. update() sets a two-frame wait for as
 * long as the scene holds a SponsorReel and counts it down afterwards, and both message handlers
 * do nothing until the menu is shown and the wait is over.
 */
#include "game/bicycle/BicycleRestart.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

// The menu's keys are bound while it waits off screen; they act only once it is shown.
bool BicycleRestart::shown() const { return transform().localPosition().x < 5000; }

void BicycleRestart::update() {
    if (!shown()) return;
    if (scene().findObjectOfType<SponsorReel>()) {
        waitKeys_ = 2;
        return;
    }
    Input& in = input();
    // A held key pauses the count without resetting it.
    if (waitKeys_ > 0 && !in.getKey(Key::Escape) && !in.getKey(Key::Return) && !in.getKey(Key::G)) --waitKeys_;
}

void BicycleRestart::ajauudestaan() {
    if (!ready()) return;
    // The ride's end leaves timeScale at 0, so the clock must run again before the scene loads.
    time().timeScale = 1;
    scenes().loadScene(scene().index());
}
void BicycleRestart::tallille() {
    if (!ready()) return;
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* BicycleRestart::messages() const {
    static const MessageTable t = Messages<BicycleRestart>()
                                      .on("ajauudestaan", &BicycleRestart::ajauudestaan)
                                      .on("tallille", &BicycleRestart::tallille)
                                      .table;
    return &t;
}

} // namespace game
