#include "engine/anim/AnimSystem.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

void AnimSystem::animate() {
    if (!ctx_.scene || !ctx_.time) return;
    float dt = ctx_.time->deltaTime();
    // An event may switch another animator off (a fall stops the rider), so each is asked again
    // just before its turn.
    for (Animator* a : ctx_.scene->findObjectsOfType<Animator>())
        if (a->isActiveAndEnabled()) a->step(dt);
}

} // namespace engine
