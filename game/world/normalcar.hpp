#pragma once
// A city car on the navigation agent: it walks a fixed ring of numbered target points
// ("carpointa1" … "carpointa25", or the 17 of route b or c), spins its wheels, and goes once the
// bike is more than 550 away.
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class SteeringAgent;
class Transform;
} // namespace engine

namespace game {

class normalcar : public engine::Behaviour {
public:
    engine::SteeringAgent* agent = nullptr;
    std::vector<engine::Transform*> kohteet = std::vector<engine::Transform*>(25, nullptr);
    float distance = 0;
    float distance2 = 0;
    int ready2 = 1;
    engine::Ref<engine::SceneObject> mopo;
    engine::Transform* kohde = nullptr;
    int monesko = 0;
    engine::Vector3 alkupaikka;
    int alkumonesko = 0;
    int autoluku = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void checkifgo();
    void restart();
    void teekaks();
    void teekaks2();
    engine::Routine findparts();

    const engine::MessageTable* messages() const override;

    // The highest target index of the car's route: 24 on route a, 16 on routes b and c.
    int lastIndex() const { return autoluku == 0 ? 24 : 16; }

private:
    void fill(const char* prefix, int count);
    void aim();
};

} // namespace game
