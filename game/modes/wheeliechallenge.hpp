#pragma once
// The wheelie challenge, on the marker itself: the first touch starts it and sends the marker to
// its first point; every later touch pays 200 coins, restarts the 60 seconds and sends the
// marker to another of five points. The best count of markers is kept.
#include <array>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class wheeliechallenge : public engine::Behaviour {
public:
    int isgoal = 0;
    int iscounting = 0;
    float mytime = 60;
    engine::Ref<engine::SceneObject> timerobject;
    engine::Ref<engine::SceneObject> mopo;
    int challengerecord = 0;
    engine::Vector3 startposition;
    engine::Vector3 randompoint1;
    engine::Ref<engine::SceneObject> arrow;
    int vanhapoint = 0;
    int uuspoint = 0;
    int coins = 0;
    std::array<engine::Vector3, 5> points{};

    static constexpr int kMarkerCoins = 200;

    void start() override;
    void fixedUpdate() override;
    void hitnow();
    void crash();
    engine::Routine cleartext();

    const engine::MessageTable* messages() const override;

    // The marker after `previous` for a draw of 0 to 4: a repeat takes the next one, 4 wraps to 0.
    static int nextPoint(int drawn, int previous) { return drawn == previous ? (drawn + 1) % 5 : drawn; }
};

} // namespace game
