#include "game/modes/OwnRoad.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

using namespace engine;

void ownroad::start() {
    if (SceneObject* track = scene().find("endless")) scene().destroy(track);
}

} // namespace game
