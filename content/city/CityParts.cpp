/*
 * Makes a parentless object carrying just a trigger box, to which callers then add the component
 * that reacts.
 */
#include "content/city/CityParts.hpp"

#include <cmath>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/vehicleScript.hpp"

namespace content::city {

using namespace engine;

SceneObject* trigger(Scene& s, const char* name, Vector3 at, Vector3 size) {
    SceneObject* o = s.createObject(name);
    o->transform().setPosition(at);
    auto* c = o->addComponent<BoxCollider>();
    // Full extents, centred on `at`: a height of 2.5 at y 1.25 reaches from 0 to 2.5.
    c->setSize(size);
    c->setTrigger(true);
    return o;
}

} // namespace content::city
