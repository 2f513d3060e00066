#pragma once
// The ghost of the record run: the rider's path is sampled ten times a second; a run to the
// finish (`startrace2`) faster than "ennatystime" stores its whole path under the keys
// 6969positionx0 …, and later rides show the ghost "ghostii" chasing the record point of the
// same moment beside the rider.
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class endlessghostlaskuri : public engine::Behaviour {
public:
    float time = 0;
    float record = 0;
    int checkpoint = 1;
    int running = 0;
    engine::Ref<engine::SceneObject> timetext;
    int maa = 6;
    std::vector<engine::Vector3> paikat;
    std::vector<engine::Quaternion> asennot;
    engine::Ref<engine::SceneObject> mopo;
    std::vector<engine::Vector3> ennatyspaikat;
    std::vector<engine::Quaternion> ennatysasennot;
    engine::Ref<engine::SceneObject> ghostt;
    int laskurii = 0;
    int coins = 0, paidpart = 0;
    float ennatystime = 99;
    // The sampled body: "Body" on the bicycle, "mopo" on a motorbike.
    std::string bodyName = "Body";
    // The ghost rides this far across the road from the recorded line, beside the rider. The
    // road rises and falls and need not be the record's road (another seed lays another one),
    // so the ghost takes the height of the road it is on, not the recorded one.
    float ghostLane = 1.6f;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    engine::Routine lookup();
    void updateposition();
    void startrace2();

    const engine::MessageTable* messages() const override;

    // "6969positionx12" and the like.
    std::string key(const char* what, int i) const { return std::to_string(maa) + what + std::to_string(i); }

    // The height of the road under `x` on the ghost's line, or `fallback` where there is none.
    float roadHeight(float x, float fallback);

private:
    void loadRecord();
    bool sampling_ = false;
    // How high the ridden body sits over the road: the ghost rides as high over today's road.
    float rideHeight_ = -1;
};

} // namespace game
