/*
 * Puts its object back at world position (0, 1, 0) every frame with no local pitch or roll; the
 * delayed helmet lookup has no influence on this.
 */
#include "game/bicycle/tyontopiste.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void tyontopiste::start() { startRoutine(lookForHelmet()); }

Routine tyontopiste::lookForHelmet() {
    co_await WaitSeconds{1.0f};
    mopo.reset(scene().find("helmet"));
    ready = 1;
}

void tyontopiste::update() {
    transform().setPosition({0, 1, 0});
    transform().setLocalEulerAngles({0, transform().rotation().y, 0});
}

} // namespace game
