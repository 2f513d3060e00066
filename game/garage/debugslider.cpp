/*
 * Takes the value of the slider on this object, writes it into one field of the front wheel's
 * sideways friction curve, and hands the finished curve to both wheels. The four message handlers
 * differ only in the member pointer they pass to set.
 */
#include "game/garage/debugslider.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"

namespace game {

using namespace engine;

void debugslider::set(float WheelFrictionCurve::*parameter) {
    auto* slider = object().getComponent<Slider>();
    SceneObject* front = scene().find("WheelFrontWheelCollider");
    auto* f = front ? front->getComponent<WheelCollider>() : nullptr;
    if (!slider || !f) return;
    // Starting from the front wheel's current curve keeps what the other sliders have set, since
    // each call replaces a single field.
    myWfc = f->sidewaysFriction;
    myWfc.*parameter = slider->value();
    f->sidewaysFriction = myWfc;
    // The back wheel receives the whole curve, so differences it had from the front wheel end
    // here.
    if (SceneObject* back = scene().find("WheelBackWheelCollider"))
        if (auto* b = back->getComponent<WheelCollider>()) b->sidewaysFriction = myWfc;
}

void debugslider::saadanyt() { set(&WheelFrictionCurve::extremumValue); }
void debugslider::saadanyt2() { set(&WheelFrictionCurve::asymptoteSlip); }
void debugslider::saadanyt3() { set(&WheelFrictionCurve::asymptoteValue); }
void debugslider::saadanyt4() { set(&WheelFrictionCurve::stiffness); }

const MessageTable* debugslider::messages() const {
    static const MessageTable t = Messages<debugslider>()
                                      .on("saadanyt", &debugslider::saadanyt)
                                      .on("saadanyt2", &debugslider::saadanyt2)
                                      .on("saadanyt3", &debugslider::saadanyt3)
                                      .on("saadanyt4", &debugslider::saadanyt4)
                                      .table;
    return &t;
}

void DeveloperPanel::start() {
    if (prefs().getInt("developermode") != 1) object().setActive(false);
}

} // namespace game
