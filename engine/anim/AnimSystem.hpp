#pragma once
// The frame's animation step: every enabled animator of the active scene advances by the
// frame's game time, poses its bones, runs its IK pass and sends its animation events.
#include "engine/scene/System.hpp"

namespace engine {

struct Context;

class AnimSystem : public System {
public:
    explicit AnimSystem(Context& context) : ctx_(context) {}
    void animate() override;

private:
    Context& ctx_;
};

} // namespace engine
