#pragma once
// The music's own loudness, apart from the sound's mute and the music's on/off switch: the
// button steps it down through 100, 80, 60, 40 and 20 % and round again. The choice lives in
// the store's "musicvolume" (percent; 100 when missing) and the music player applies it in
// every scene. The button's label is the text of its child 0.
#include "engine/scene/Component.hpp"

namespace engine {
class Store;
}

namespace game {

class MusicVolume : public engine::Behaviour {
public:
    int percent = 100; // as stored, once started

    void start() override;
    void changemusicvolume();

    // The stored loudness in percent of the music's own, 20 .. 100; a value from outside the
    // steps (a hand-edited store) is taken to the nearest one.
    static int storedPercent(engine::Store& store);
    static int nextPercent(int percent);

    const engine::MessageTable* messages() const override;

private:
    void showLabel();
};

} // namespace game
