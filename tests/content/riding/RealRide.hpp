#pragma once
// The real ride scene with the real bikes, for tests that ride it.
#include "content/Content.hpp"
#include "content/bikes/Bikes.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/restart.hpp"

namespace riding {

using namespace engine;

struct RealRide {
    Runtime rt{[] {
        RuntimeOptions o;
        o.echoLog = false;
        return o;
    }()};

    explicit RealRide(int level, int bike, float settle = 1.5f) {
        content::registerContent(rt);
        Store& p = rt.prefs();
        p.setInt("maa", level);
        p.setInt("mopo", bike);
        content::storeBaseValues(p, bike);
        rt.scenes().loadNow(game::restart::sceneForLevel(level));
        seconds(settle); // the bike settles and goes live after its one-second look-up
    }

    void seconds(float s) { rt.runFrames(static_cast<int>(s / 0.02f + 0.5f), 0.02); }
    // Holds keys for a while; they stay held until released.
    void hold(Key k, bool down = true) { rt.input().setKey(k, down); }
    game::BikeControl& bike() { return *rt.scene().find("mopo")->getComponent<game::BikeControl>(); }
    Rigidbody& body() { return *rt.scene().find("mopo")->getComponent<Rigidbody>(); }
    bool fell() { return bike().crash || bike().ready == 0; }

    // Runs until the condition holds, at most `limit` seconds; the seconds it took, or -1.
    template <class F>
    float until(F&& f, float limit) {
        for (int i = 0; i * 0.02f < limit; ++i) {
            if (f()) return i * 0.02f;
            rt.runFrames(1, 0.02);
        }
        return -1;
    }
};


} // namespace riding
