#pragma once
// The real ride scene with the real bikes, for tests that ride it.
#include <functional>

#include "content/bikemodels/Bikes.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/restart.hpp"
#include "tests/content/RideRig.hpp"

namespace riding {

using namespace engine;

struct RealRide : ridetest::RideRig {
    // `build` writes what the garage would have stored for the bike (parts, tuning, upgrade
    // levels) before the scene loads.
    explicit RealRide(int level, int bike, float settle = 1.5f, engine::AnimSettings anim = {},
                      const std::function<void(Store&)>& build = {})
        : RideRig(anim) {
        Store& p = rt.prefs();
        p.setInt("maa", level);
        p.setInt("mopo", bike);
        content::storeBaseValues(p, bike);
        if (build) build(p);
        rt.scenes().loadNow(game::restart::sceneForLevel(level));
        seconds(settle); // the bike settles and goes live after its one-second look-up
    }

    game::BikeControl& bike() { return *rt.scene().find("mopo")->getComponent<game::BikeControl>(); }
    RigidBody& body() { return *rt.scene().find("mopo")->getComponent<RigidBody>(); }
    bool fell() { return bike().live.crash || bike().live.ready == 0; }
};

} // namespace riding
