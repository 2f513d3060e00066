#include "game/city/PassengerStop.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"

namespace game {

using namespace engine;

void PassengerStop::onTriggerEnter(Collider& other) {
    if (done_ || !isBike(other)) return;
    SceneObject* bike = scene().find("mopo");
    if (!bike) return;
    done_ = true;
    Transform* waiting = stop ? stop->transform().find("katumies2") : nullptr;
    if (!waiting) return;
    SceneObject* man = &waiting->object();
    Transform& b = bike->transform();
    Transform* seatMark = b.findInDescendants("backseatgizmo");
    const Vector3 seat = seatMark ? seatMark->position() : b.position() + Vector3{-0.5f, 0.9f, 0};
    man->transform().setParent(nullptr, true);
    man->transform().setPosition({seat.x, seat.y, b.position().z});
    // The bike joins the two-dimensional world as a body that goes where the bike goes.
    auto* carrier = bike->getComponent<Body2D>();
    if (!carrier) {
        carrier = bike->addComponent<Body2D>();
        carrier->setBodyType(BodyType2D::Kinematic);
    }
    // Anchors in the carrier's own space: turned back by the angle it has in the plane.
    const float a = -b.rotation().eulerAngles().z * math::Deg2Rad;
    auto local = [&](Vector3 world) {
        Vector3 d = world - b.position();
        return Vector2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    };
    auto* held = man->getComponent<Body2D>();
    held->setBodyType(BodyType2D::Dynamic);
    auto* hinge = bike->addComponent<Hinge2D>();
    hinge->connectedBody = held;
    // His feet on the seat, wherever the bike has got to when the joints take hold.
    hinge->anchor = local(seat);
    hinge->autoConfigureConnectedAnchor = false;
    auto* spring = bike->addComponent<SpringJoint2D>();
    spring->connectedBody = held;
    spring->anchor = local(seat + Vector3{0, kPassengerHeight - 0.1f, 0});
    spring->connectedAnchor = {0, kPassengerHeight - 0.1f};
    spring->autoConfigureDistance = false;
    spring->distance = 0;
    spring->frequency = 4;
    spring->dampingRatio = 0.7f;
}

} // namespace game
