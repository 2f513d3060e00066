/*
 * Destroys the object named "endless" when the ride starts, if present.
 */
#include "game/modes/OwnRoad.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void OwnRoad::start() {
    if (SceneObject* track = scene().find("endless")) scene().destroy(track);
}

} // namespace game
