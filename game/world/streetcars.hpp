#pragma once
// The cheap cars along a straight road, moved by hand with their wheels spun:
// `car` runs ahead at 25 a second and jumps 350 ahead of the bike once it is 20 behind it;
// `car2` and `car2b` move a fixed distance per step by the bike ridden and jump 350 away when
// the bike is 50 past them (behind for `car2`, ahead for `car2b`);
// `animcar` plays its track animation only while the bike is within 150; `animcarnew` spins.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Animator;
}

namespace game {

// The fields every straight-road car carries; most have no behaviour.
class StreetCarBase : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mopo;
    int ready = 0;
    float distancetomopo = 0;
    float startspeed = 8;
    float maxspeed = 14;
    int color = 1;
    int keulii = 0;
    engine::SceneObject* eturengas = nullptr;
    float keuliilaskuri = 0;
    int maa = 0;

    void start() override;
    engine::Routine findparts();
};

class car : public StreetCarBase {
public:
    void update() override;
};

class car2 : public StreetCarBase {
public:
    int mopo1 = 0;

    void start() override;
    void fixedUpdate() override;
    virtual void Updateposition();

    const engine::MessageTable* messages() const override;

    // Distance along its own X per physics step for a bike number.
    static float stepFor(int mopo1) { return mopo1 <= 4 ? -0.3f : mopo1 > 14 ? -0.8f : -0.6f; }
};

class car2b : public car2 {
public:
    void Updateposition() override;
};

class animcar : public engine::Behaviour {
public:
    int isgoing = 0;
    float distancee = 0;
    engine::Ref<engine::SceneObject> mopo;
    float animationstartposition = 0;
    engine::Animator* animator = nullptr;
    int ready2 = 1;

    void start() override;
    void fixedUpdate() override;
    void checkifgo();
    engine::Routine findparts();
    engine::Routine findparts2();
    void startfindparts2();

    const engine::MessageTable* messages() const override;
};

class animcarnew : public engine::Behaviour {
public:
    void fixedUpdate() override;
};

} // namespace game
