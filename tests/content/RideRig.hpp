#pragma once
// What every test that rides a real scene needs: a world with the game's content, fifty steps a
// second, keys held until let go, and a wait for a condition. The motorbike's RealRide and the
// bicycle's BicycleRide add their scene and their vehicle on top.
#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/input/Input.hpp"

namespace ridetest {

struct RideRig {
    engine::Runtime rt;

    explicit RideRig(engine::AnimSettings anim = {}) : rt(options(anim)) { content::registerContent(rt); }
    static engine::RuntimeOptions options(engine::AnimSettings anim) {
        engine::RuntimeOptions o;
        o.echoLog = false;
        o.anim = anim;
        return o;
    }

    void seconds(float s) { rt.runFrames(static_cast<int>(s / 0.02f + 0.5f), 0.02); }
    // Holds a key; it stays held until released.
    void hold(engine::Key k, bool down = true) { rt.input().setKey(k, down); }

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

} // namespace ridetest
