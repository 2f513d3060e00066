/*
 * Plays the fire clip once on the object's own audio source when "soitafire" arrives; without a
 * source or a clip it stays silent.
 */
#include "game/bike/sound5.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

void sound5::soitafire() {
    if (auto* s = object().getComponent<engine::AudioSource>(); s && fire) s->playOneShot(fire);
}

const engine::MessageTable* sound5::messages() const {
    static const engine::MessageTable t = engine::Messages<sound5>().on("soitafire", &sound5::soitafire).table;
    return &t;
}

} // namespace game
