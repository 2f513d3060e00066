#pragma once
// Endless traffic: a car or motorbike that pushes itself along its own forward axis up to a top
// speed tied to the player's bike, and takes itself away once the bike is far past it (300 for a
// motorbike, 50 for a car) or far behind it (2000). A knock from anything but the street makes
// it stop pushing for 0.2 s.
//
// On the endless road the generator keeps the vehicles it placed: one that takes itself away is
// parked with the generator and driven again the next time its template is asked for, so a ride
// of hours makes no new cars once the first ones exist.
//
// The road runs along +X here: a vehicle's "forward" is its own +X, and distances are along X.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class roadGenerate;

class endlesscar2 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mopo;
    float distancetomopo = 0;
    float startspeed = 8;
    float maxspeed = 60;
    int color = 1;
    int keulii = 0;
    engine::SceneObject* eturengas = nullptr;
    float keuliilaskuri = 0;
    int maa = 0;
    int ready = 0;
    int sent = 0;
    int mopo1 = 0;
    int kaista = 0;
    int tormas = 0;
    int minus = 0;
    float speed = 0;
    int isbike = 0;
    engine::RigidBody* mybody = nullptr;
    // The push while below top speed, in the vehicle's own frame.
    float force = 19000;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void Updateposition();
    // Out of the traffic, into the generator's pool; and back on the road from it.
    void park();
    void Respawn();

    const engine::MessageTable* messages() const override;

    static float topSpeed(int isbike, int mopo) { return isbike == 1 ? 250.0f : mopo < 10 ? 60.0f : 120.0f; }

private:
    // Waits this long (scaled seconds) before it looks for the bike and drives; below 0: not waiting.
    // A countdown rather than a routine: every knock restarts it, and a routine is made anew each time.
    float lookupIn_ = -1;
    void lookupAfter(float seconds);
    engine::Ref<roadGenerate> pool_;
    bool parked_ = false;
};

} // namespace game
