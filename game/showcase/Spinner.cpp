/*
 * Turns the object by rate times frame time, then advances a hue by the same frame time and writes
 * it, lightened by 30 percent white, to the material's color.
 */
#include "game/showcase/Spinner.hpp"

#include <cmath>

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"

namespace game {

namespace {

// Wraps at 1, so hue_ may keep growing. For h = 0 the offsets 0, 2/3 and 1/3 give 2, 0 and 0
// before the clamp: pure red.
engine::Color hue(float h) {
    auto channel = [h](float offset) {
        float x = std::fabs(engine::math::repeat(h + offset, 1.0f) * 6.0f - 3.0f) - 1.0f;
        return engine::math::clamp01(x);
    };
    return {channel(0.0f), channel(2.0f / 3.0f), channel(1.0f / 3.0f)};
}

} // namespace

void Spinner::update() {
    float dt = time().deltaTime();
    transform().rotate(engine::Vector3::up(), degreesPerSecond * dt, engine::Space::World);
    hue_ += huePerSecond * dt;
    if (auto* mr = object().getComponent<engine::MeshRenderer>())
        if (auto* m = mr->material()) m->color = engine::Color::lerp(hue(hue_), engine::Color::white(), 0.3f);
}

} // namespace game
