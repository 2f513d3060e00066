#pragma once
// The bicycle's pedalling and freewheel sounds on "sound1"; the bicycle sets their volume and
// pitch every frame.
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class cyclesound : public engine::Behaviour {
public:
    engine::ClipPtr vapaapoljenta; // freewheel
    engine::ClipPtr polkee;        // pedalling
    engine::AudioSource* myaudio = nullptr;

    void awake() override;
    void soitapoljenta();
    void soitavapaa();
    void stopall();
    // One of the two clips at this volume and pitch.
    void play(bool freewheel, float volume, float pitch);
    const engine::MessageTable* messages() const override;

private:
    void playClip(const engine::ClipPtr& clip);
};

} // namespace game
