#pragma once
// The music player "musat": each scene start plays the next of three tracks, unless the music
// is switched off. The rotation lives in "musa".
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class musat : public engine::Behaviour {
public:
    engine::ClipPtr musa1, musa2, musa3;
    int musanumero = 1;
    int onkomutetettu = 0;

    void start() override;
    // Sets the source to its own loudness times the stored music volume ("musicvolume").
    void applyvolume();
    const engine::MessageTable* messages() const override;

private:
    float ownVolume_ = -1; // the source's volume as the scene set it
};

} // namespace game
