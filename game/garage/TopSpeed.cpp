/*
 * Turns a level's target into the speed it needs and the speed the bike reaches for it, then
 * compares the two; both sides read the same levelTarget, so they agree on which kinds involve
 * speed.
 */
#include "game/garage/TopSpeed.hpp"

#include "game/bike/LevelTargets.hpp"

namespace game::garagerules {

// The ride drives up to the "arvospeed" stored from the bike's base speed.
int rideTopSpeed(const SpeedOf& bike) { return topSpeedKmh(bike.prefs, bike.bike, bike.base); }

int wheelieTopSpeed(const SpeedOf& bike) { return rideTopSpeed(bike) - 5; }

int levelSpeedNeed(int maa) {
    const LevelTarget t = levelTarget(maa);
    switch (t.kind) {
    case TargetKind::WheelieOver:
    case TargetKind::WheelieClock:
    case TargetKind::EndoOver:
    case TargetKind::EndoClock: return t.value;
    default: return 0;
    }
}

int levelSpeedReach(int maa, const SpeedOf& bike) {
    const TargetKind k = levelTarget(maa).kind;
    if (k == TargetKind::WheelieOver || k == TargetKind::WheelieClock) return wheelieTopSpeed(bike);
    if (k == TargetKind::EndoOver || k == TargetKind::EndoClock) return rideTopSpeed(bike);
    return 0;
}

// For a wheelie target of 100, a top speed of 105 gives a reach of 100 and passes, while 104 gives
// 99 and fails.
bool fastEnoughFor(int maa, const SpeedOf& bike) {
    const int need = levelSpeedNeed(maa);
    return need == 0 || levelSpeedReach(maa, bike) > need - 1;
}

} // namespace game::garagerules
