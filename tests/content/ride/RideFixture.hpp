#pragma once
// A ride world for the content tests: the real ride scenes and templates, and a stand-in bike at
// the first bike's asset path (a box on a body) until the bike templates are in the tree.
#include <memory>
#include <string>
#include <vector>

#include "content/ride/Ride.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/store/Store.hpp"

namespace ridefixture {

// Records the gear calls the gear buttons send to "mopo".
class GearProbe : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void ShiftUp() { calls.push_back("ShiftUp"); }
    void ShiftDown() { calls.push_back("ShiftDown"); }
    const engine::MessageTable* messages() const override {
        static const engine::MessageTable t = engine::Messages<GearProbe>()
                                                  .on("ShiftUp", &GearProbe::ShiftUp)
                                                  .on("ShiftDown", &GearProbe::ShiftDown)
                                                  .table;
        return &t;
    }
};

inline constexpr engine::Vector3 kStandInSize{0.4f, 0.6f, 1.8f};

inline engine::SceneObject* standInBike(engine::Scene& s) {
    engine::SceneObject* o = s.createObject("standin");
    auto* rb = o->addComponent<engine::RigidBody>();
    rb->setMass(200);
    // As the bike controller holds a bike on a level: on its line, upright, not turning.
    rb->setConstraints(engine::BodyLocks::FreezePositionZ | engine::BodyLocks::FreezeRotationY |
                       engine::BodyLocks::FreezeRotationZ);
    o->addComponent<engine::BoxCollider>()->setSize(kStandInSize);
    o->addComponent<GearProbe>();
    return o;
}

inline std::unique_ptr<engine::Runtime> rideWorld(int maa, int mopo = 0) {
    engine::RuntimeOptions o;
    o.echoLog = false;
    o.store = engine::makeMemoryStore();
    o.store->setInt("maa", maa);
    o.store->setInt("mopo", mopo);
    auto r = std::make_unique<engine::Runtime>(std::move(o));
    content::registerRideScenes(*r);
    r->templates().add("freestylemopot/mopo1duke125", standInBike);
    return r;
}

} // namespace ridefixture
