/*
 * Counts physics steps with the throttle held and turns the count into the pitch and volume of the
 * object's audio source. start() sets toimii and begins findBike(), which sets ready a second
 * later; fixedUpdate() does nothing until both are 1. Letting go after more than one step sends
 * the blow-off and backfire messages, then the count starts over.
 */
#include "game/bike/turbosound.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

using namespace engine;

void turbosound::start() {
    if (prefs().getInt("mopo") != 12) {
        scene().destroy(&object());
        return;
    }
    if (auto* s = object().getComponent<AudioSource>()) s->play();
    toimii = 1;
    sound3.reset(scene().find("sound1"));
    startRoutine(findBike());
}

Routine turbosound::findBike() {
    co_await WaitSeconds{1.0f};
    kaasupolin.reset(scene().find("mopo"));
    ready = 1;
}

void turbosound::fixedUpdate() {
    if (toimii != 1 || ready != 1) return;
    SceneObject* bikeObject = kaasupolin.get();
    if (BikeControl* bike = bikeObject ? bikeObject->getComponent<BikeControl>() : nullptr) {
        if (bike->input.accelFwd > 0 && bike->drive().motorRPM > 10) {
            // Capped at 100 steps, where pitch reaches 1.0 and volume 0.8; at zero they rest at
            // 0.5 and 0.2.
            laskuri = std::min(laskuri + 1, 100);
        } else {
            // A single held step has not spun the turbo up; nothing to blow off.
            if (laskuri > 1) {
                if (SceneObject* player = sound3.get()) player->sendMessage("soitablowoff");
                bikeObject->sendMessage("paukkuuturbo");
            }
            laskuri = 0;
        }
    }
    pitch = laskuri * 0.005f + 0.5f;
    volume = laskuri * 0.006f + 0.2f;
    if (auto* s = object().getComponent<AudioSource>()) {
        s->pitch = pitch;
        s->volume = volume;
    }
}

void turbosound::toimiinyt2() { scene().destroy(&object()); }

void turbosound::resettt() {
    // Holds fixedUpdate() back until ready is 1 again, though the bike is looked up anew at once.
    ready = 0;
    kaasupolin.reset(scene().find("mopo"));
}

const MessageTable* turbosound::messages() const {
    static const MessageTable t =
        Messages<turbosound>().on("toimiinyt2", &turbosound::toimiinyt2).on("resettt", &turbosound::resettt).table;
    return &t;
}

} // namespace game
