#pragma once
// The phone's sideways tilt as the bike's lean input: above 0.05 asks for a wheelie, below
// -0.05 for an endo. Lives on "Main Camera"; BikeControl reads gyropower every physics step.
//
// On a desktop the lean keys are on or off, where a phone's tilt is felt and corrected all the
// time; held keys would loop the bike over in a second. So a held key rides the way a player
// with a phone holds a balance: W/Up pulls the front up to a balance point and feathers the
// pull to stay there (Shift with it aims at twelve o'clock), S/Down with the brake holds the
// rear up in an endo. A short tap is a short pull. The gamepad stick and the accelerometer stay
// analogue and go through as they are.
#include "engine/scene/Component.hpp"

namespace game {

class BikeControl;

struct KeyLeanSettings {
    float balance = 45;      // degrees of wheelie W/Up holds
    float highBalance = 88;  // with Shift held
    float band = 9;          // the pull starts again this far under the balance point
    float maxPull = 0.6f;    // the strongest lean the keys give
    float minPull = 0.06f;   // just past the wheelie threshold
    float endoBalance = -35; // degrees of endo S/Down with the brake holds
    float endoBand = 10;
};

class gyro : public engine::Behaviour {
public:
    float gyropower = 0;
    KeyLeanSettings keyLean;

    void update() override;
    // The lean for this physics step: the keys' balance while a lean key is held, else gyropower.
    float leanFor(const BikeControl& bike);

private:
    bool pulling_ = true;
    bool pushing_ = true;
};

} // namespace game
