#pragma once
// The drag race: start lights "Ready", "Set", "Go!", the bike kept from pitching at the line
// until the rider launches, the reaction time from "Go!" to the launch and the run time from
// "Go!" to the finish, 5000 coins a finished run and the best reaction and time kept.
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
struct Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class BikeControl;

class draglogic : public engine::Behaviour {
public:
    int playing = 0;
    float mytimer = 0;
    engine::Ref<engine::SceneObject> textt;
    engine::Ref<engine::SceneObject> valot, valot2, valot3;
    engine::ClipPtr startsound1, startsound2;
    std::shared_ptr<engine::Image> valo0, valo1, valo2, valo3;
    std::shared_ptr<engine::Image> empty;
    engine::Ref<engine::SceneObject> laptime;
    float bestreaction = 5;
    float besttime1 = 50;
    int liikkuuko = 0;
    engine::Ref<engine::SceneObject> mopo;
    float enemytime = 20;
    float mylaptime = 99;
    int itsemaalissa = 0;
    int coins = 0;
    float myreaction = 4;
    int maa = 1;
    int said = 0;
    int randomsky = 0;

    // The bike left the line before "Go!": the run ends there, with no time, record or pay.
    bool falseStart = false;

    static constexpr float kGo = 6;
    static constexpr int kRunCoins = 5000;
    // How far the bike may roll from where it stood before the lights before it has moved.
    static constexpr float kCreep = 1.0f;

    void start() override;
    void fixedUpdate() override;
    void starttii();
    void resettii();
    void itsemaaliin();

    const engine::MessageTable* messages() const override;

    // The result panel's text for a finished run.
    static std::string resultText(bool record, float reaction, float runTime, float best);
    // The same split for the end window: its first line is the title, the rest without the
    // blank lines are the figures, so they fit the card.
    static void splitResult(const std::string& result, std::string& title, std::string& figures);
    // The end window's figures after a false start.
    static std::string falseStartText(float best);

private:
    engine::Routine findmopo();
    void lights(const std::shared_ptr<engine::Image>& a, const std::shared_ptr<engine::Image>& b,
                const std::shared_ptr<engine::Image>& c);
    void play(const engine::ClipPtr& clip);
    BikeControl* bike();
    void checkFalseStart(BikeControl& b);
    int cue_ = 0; // the light cues already given this run, so each comes once
    bool lineKnown_ = false;
    float lineX_ = 0; // where the bike stood before the lights
};

} // namespace game
