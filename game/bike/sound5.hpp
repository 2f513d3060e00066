#pragma once
// A fire effect's crackle, played once when the scene asks.
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class sound5 : public engine::Behaviour {
public:
    engine::ClipPtr fire;

    void soitafire();
    const engine::MessageTable* messages() const override;
};

} // namespace game
