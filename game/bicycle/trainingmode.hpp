#pragma once
// Trick training: asks for one of the nine body tricks at a time, with 15 seconds to hold it
// for more than 90 steps; success, a wrong trick or running out of time is announced and the
// next target follows.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Text;
}

namespace game {

class BikeControl;

class trainingmode : public engine::Behaviour {
public:
    int targettricknumber = 0;
    engine::Ref<BikeControl> bikescriptt;
    float timeria = 15;
    engine::Text* tracktargettext1 = nullptr; // "tracktarget2": time left
    engine::Text* tracktargettext2 = nullptr; // "tracktarget": target, praise or "Fail!"
    float moponmytime4 = 0;
    int ready = 0;
    int howmanytrick = 0;
    int moponrandomstunt = 0;
    int maa = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void arpootempun();
    void vaaratemppu();
    void oikeatemppu();
    const engine::MessageTable* messages() const override;

    static const char* targetText(int trick);

private:
    engine::Routine lookForBike();
    engine::Routine jatkuu();
    engine::Routine jatkuuoikein();
    void say(engine::Text* t, const char* s);
};

} // namespace game
