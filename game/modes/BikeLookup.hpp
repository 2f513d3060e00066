#pragma once
// How the mode behaviours find the ridden bike and each other: by the objects' names, as the
// scenes lay them out.
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {
class Collider;
}

namespace game {

class BikeControl;

// The behaviour T on the scene's object `name`; nullptr when either is missing.
template <class T>
T* behaviourOn(engine::Scene& s, const char* name) {
    engine::SceneObject* o = s.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// The ridden bike's controller, on "mopo".
BikeControl* bikeIn(engine::Scene& s);

// True when `c` belongs to the ridden bike (its root object is "mopo").
bool isBike(engine::Collider& c);

} // namespace game
