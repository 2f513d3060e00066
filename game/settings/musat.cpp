#include "game/settings/musat.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Store.hpp"
#include "game/settings/MusicVolume.hpp"

namespace game {

using namespace engine;

void musat::applyvolume() {
    auto* source = object().getComponent<AudioSource>();
    if (!source) return;
    // Taken the first time, as the scene set it: the stored share is always of that.
    if (ownVolume_ < 0) ownVolume_ = source->volume;
    source->volume = ownVolume_ * static_cast<float>(MusicVolume::storedPercent(prefs())) / 100.0f;
}

const MessageTable* musat::messages() const {
    static const MessageTable t = Messages<musat>().on("applyvolume", &musat::applyvolume).table;
    return &t;
}

void musat::start() {
    applyvolume();
    Store& p = prefs();
    onkomutetettu = p.getInt("musamutella");
    auto* source = object().getComponent<AudioSource>();
    if (p.hasKey("musa")) {
        int a = p.getInt("musa");
        // A value from outside the rotation (a hand-edited store) starts it again.
        if (a >= 3 || a < 0) a = 0;
        musanumero = a;
        p.setInt("musa", a + 1);
        if (source) source->clip = a == 1 ? musa1 : a == 2 ? musa2 : musa3;
    } else {
        p.setInt("musa", 2);
    }
    if (source && onkomutetettu != 1) {
        source->loop = true;
        source->play();
    }
}

} // namespace game
