#pragma once
// Trick training: asks for one of the nine body tricks at a time, with 15 seconds to hold it
// for more than 90 steps; success, a wrong trick or running out of time is announced and the
// next target follows. A session is `rounds` targets; after the last, or a fall, the ride ends on
// the training's end screen with what was done.
#include <string>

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

    int rounds = 5; // targets in one session (set on the object)
    // -- the session so far ---------------------------------------------------------------------
    int targetsMet = 0, targetsFailed = 0, targetsTimedOut = 0, bestStreak = 0;
    float seconds = 0;
    bool finished = false;
    int targetsDone() const { return targetsMet + targetsFailed + targetsTimedOut; }
    std::string figures() const;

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
    // After each target: the next one, or the end of the session.
    void next(engine::Routine pause);
    void finish(const char* title, const char* why);
};

} // namespace game
