#include "game/bike/gyro.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

// Tilting the top of the phone away (acceleration x negative) pulls the bike back.
void gyro::update() { gyropower = -input().acceleration().x; }

float gyro::leanFor(const BikeControl& bike) {
    const engine::Input& in = input();
    const int keys = in.leanKeys();
    if (keys == 0) {
        pulling_ = pushing_ = true;
        return gyropower;
    }
    const KeyLeanSettings& k = keyLean;
    if (keys > 0) {
        bool high = in.getKey(engine::Key::LeftShift) || in.getKey(engine::Key::RightShift);
        float target = high ? k.highBalance : k.balance;
        // Pull until just short of the balance point, let it sink a little, pull again: the
        // wheelie rate grows as the speed falls, so the pull softens near the point and when slow.
        if (bike.drive().Wheelie > target - 3) pulling_ = false;
        if (bike.drive().Wheelie < target - k.band) pulling_ = true;
        if (!pulling_) return 0.0f;
        float near = std::clamp((target - 1 - bike.drive().Wheelie) / 40.0f, 0.0f, k.maxPull);
        return std::max(k.minPull, near * std::clamp(bike.drive().speed / 80.0f, 0.1f, 1.0f));
    }
    // Forward without the brake brings a wheelie down or settles the bike, as a full tilt does.
    if (bike.input.accelBack != -1) return -k.maxPull;
    if (bike.drive().Endo < k.endoBalance - 5) pushing_ = false;
    if (bike.drive().Endo > k.endoBalance + k.endoBand) pushing_ = true;
    return pushing_ ? -k.maxPull * std::clamp(bike.drive().speed / 60.0f, 0.2f, 1.0f) : 0.0f;
}

} // namespace game
