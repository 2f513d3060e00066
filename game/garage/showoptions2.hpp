#pragma once
// A menu button of the garage and the ride's pause button: `shownumber` picks what opening
// (`showopti`) and closing (`hideoptions`) do. The garage's panels stay loaded; a state opens
// them by moving them on screen and closes the ones that would overlap by parking them far
// off it. Every state's steps are one table in showoptions2.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Store;
}

namespace game {

class showoptions2 : public engine::Behaviour {
public:
    int shownumber = 1;
    // Parent of the level series buttons (children 1 to 99 carry `selecttrack`).
    engine::Ref<engine::SceneObject> contentlevels;
    // Parent of the achievement rows.
    engine::Ref<engine::SceneObject> contentachi;
    // Template of the hint shown the first time the level window opens.
    std::string playerhelper1a;

    void start() override;
    void showopti();
    void hideoptions();
    const engine::MessageTable* messages() const override;

    // Garage camera pivot, world positions.
    static constexpr engine::Vector3 kPivot{0.13f, -4.429f, 40.31f};
    // The garage's own state: the older priced colour picker "colorshop".
    static constexpr int kColourShop = 3300;
    static constexpr engine::Vector3 kPivotSide{-0.5f, -4.429f, 40.31f};

    // What state 5 writes, for an empty or a filled store.
    struct RecordLine {
        const char* object;
        std::string text;
    };
    static std::vector<RecordLine> recordTexts(const engine::Store& prefs);

private:
    void pauseRide();
    void resumeRide();
    engine::Vector3 pausedVelocity_, pausedSpin_;
    bool paused_ = false;
};

} // namespace game
