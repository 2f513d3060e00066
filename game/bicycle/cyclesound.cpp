#include "game/bicycle/cyclesound.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/SceneObject.hpp"

namespace game {

using namespace engine;

void cyclesound::awake() {
    if (!myaudio) myaudio = object().getComponent<AudioSource>();
}

// A looping clip that is already playing goes on; the other one takes over at once, or the
// freewheel would never give way to the pedalling again.
void cyclesound::playClip(const ClipPtr& clip) {
    if (!myaudio || !clip) return;
    if (myaudio->clip == clip && myaudio->isPlaying()) return;
    myaudio->clip = clip;
    myaudio->loop = true;
    myaudio->play();
}

void cyclesound::soitapoljenta() { playClip(polkee); }
void cyclesound::soitavapaa() { playClip(vapaapoljenta); }

void cyclesound::stopall() {
    if (myaudio && myaudio->isPlaying()) myaudio->stop();
}

void cyclesound::play(bool freewheel, float volume, float pitch) {
    if (freewheel) soitavapaa();
    else soitapoljenta();
    if (!myaudio) return;
    myaudio->volume = volume;
    myaudio->pitch = pitch;
}

const MessageTable* cyclesound::messages() const {
    static const MessageTable t = Messages<cyclesound>()
                                      .on("soitapoljenta", &cyclesound::soitapoljenta)
                                      .on("soitavapaa", &cyclesound::soitavapaa)
                                      .on("stopall", &cyclesound::stopall)
                                      .table;
    return &t;
}

} // namespace game
