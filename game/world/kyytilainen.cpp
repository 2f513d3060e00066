/*
 * Knocks the passenger off the bike at his first contact and destroys him some steps later. The
 * first collision sets kerran, which both shuts out further collisions and starts the counter in
 * fixedUpdate.
 */
#include "game/world/kyytilainen.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void kyytilainen::onCollisionEnter2D(const Collision2D&) {
    if (kerran == 1) return;
    kerran = 1;
    if (SceneObject* s = scene().find("sound1")) s->sendMessage("soitaennatys");
    if (SceneObject* bike = world::findMopo(scene())) {
        for (auto& comp : bike->components()) {
            auto* j = dynamic_cast<Joint2D*>(comp.get());
            // Only spring and hinge joints whose other body is named "katumies2" are destroyed;
            // the bike's other joints stay.
            if (!j || (!dynamic_cast<SpringJoint2D*>(j) && !dynamic_cast<Hinge2D*>(j))) continue;
            if (j->connectedBody && j->connectedBody->object().name == "katumies2") scene().destroy(j);
        }
    }
    if (auto* body = object().getComponent<Body2D>()) {
        body->setGravityScale(3);
        body->setMass(3);
    }
    if (SceneObject* wheel = scene().find("takarengas"))
        if (auto* body = wheel->getComponent<Body2D>()) body->setMass(3);
    SceneObject* ground = scene().find("Bottom");
    // If neither ground object is found, he keeps the parent he has.
    if (!ground) ground = scene().find("Bottom2");
    if (ground) transform().setParent(&ground->transform(), true);
}

void kyytilainen::fixedUpdate() {
    if (kerran != 1) return;
    // The counter passes 100 on the 101st step after the hit.
    if (++mytime > 100) scene().destroy(&object());
}

} // namespace game
