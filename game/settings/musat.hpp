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
};

} // namespace game
