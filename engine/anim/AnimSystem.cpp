#include "engine/anim/AnimSystem.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

void AnimSystem::animate() {
    if (!ctx_.scene || !ctx_.time) return;
    float dt = ctx_.time->deltaTime();
    const bool pose = settings_.poseUnseen || ctx_.window;
    // An event may switch another animator off (a fall stops the rider), so each is asked again
    // just before its turn.
    // Indexed: an event may add animators (the list is then rebuilt on the next frame's call).
    const auto& animators = ctx_.scene->componentsOfType<Animator>();
    for (size_t i = 0, n = animators.size(); i < n; ++i)
        if (Animator* a = animators[i]; a->isLive()) a->step(dt, pose);
}

} // namespace engine
