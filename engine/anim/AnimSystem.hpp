#pragma once
// The frame's animation step: every enabled animator of the active scene advances by the
// frame's game time, poses its bones, runs its IK pass and sends its animation events.
#include "engine/scene/System.hpp"

namespace engine {

struct Context;

struct AnimSettings {
    // Pose the bones in a world without a window. A headless ride nobody watches turns it off:
    // its animators still run their states and send their events, and game code that reads the
    // bones asks for the pose first (Animator::poseNow).
    bool poseUnseen = true;
};

class AnimSystem : public System {
public:
    explicit AnimSystem(Context& context, AnimSettings settings = {}) : ctx_(context), settings_(settings) {}
    void animate() override;

private:
    Context& ctx_;
    AnimSettings settings_;
};

} // namespace engine
