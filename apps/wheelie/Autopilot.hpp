#pragma once
// Scripted riding for headless runs and tests: holds the throttle, keeps a wheelie between 30
// and 60 degrees, dips into endos, starts drifts. It writes the bike's input fields and the
// device tilt exactly as the on-screen buttons and the tilt reader would.
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace game {
class BikeControl;
}

namespace wheelie {

enum class Plan { Throttle, Wheelie, Endo, Drift, Auto, Drag, DragJump, Blocks, WheelieChallenge, Survival };

// The plan of this name; false when there is none.
bool planFromName(const std::string& name, Plan& out);
std::vector<std::string> planNames();

class Autopilot : public engine::Behaviour {
public:
    Plan plan = Plan::Throttle;

    // The rider fell: the pilot lets go of everything (the report's figures are RideWatch's,
    // which measures every ride, piloted or not).
    bool crashed = false;

    void fixedUpdate() override;

private:
    void tilt(float gyropower);
    void wheelie(game::BikeControl& b);
    // Pulls once past `start` km/h.
    void wheelie(game::BikeControl& b, float start);
    // A wheelie held past 90 degrees.
    void clockWheelie(game::BikeControl& b, float start);
    // An endo entered past `start` km/h, held about `deep` degrees (negative) until its metres
    // exceed `missing`.
    void endoHold(game::BikeControl& b, float start, float deep, float missing);
    void endo(game::BikeControl& b);
    void drift(game::BikeControl& b);
    // Wheelies with a button sequence entered once the trick buttons show.
    void trick(game::BikeControl& b, const char* sequence);
    // The plan that meets the level's target.
    void autoplan(game::BikeControl& b);
    // Waits at the line, launches a quarter of a second after "Go!" and stops past the finish.
    void drag(game::BikeControl& b);
    // The throttle held from the start, through the lights: the moving start.
    void dragJump(game::BikeControl& b);
    // Rides on at a steady pace that carries the jumps.
    void cruise(game::BikeControl& b, float kmh);
    engine::Ref<game::BikeControl> bike_;
    bool raising_ = true;
    bool braking_ = false;
    bool easing_ = false;
    int endoPhase_ = 0;  // 0 run-up, 1 braking into the endo, 2 holding it   // braking with the throttle open to stay
                         // under the wheelie limit
    int pressed_ = 0;    // buttons of the current sequence pressed so far
    int pressDelay_ = 0; // steps until the next press
    int sinceGo_ = -1;   // steps since the drag race's "Go!"; -1 before it
};

} // namespace wheelie
