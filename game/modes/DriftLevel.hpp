#pragma once
// The drift levels ("maa" 301 to 335) run on the level's clock with no target of their own: this
// puts what the level asks on the target line, with the player's own key for a drift and the
// metres drifted in this ride.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class DriftLevel : public engine::Behaviour {
public:
    static constexpr int kFirst = 301, kLast = 335;

    void start() override;
    void update() override;

    // "Drift level 3: drift with Down or S    42m": the lean forward that starts a drift at speed.
    static std::string line(int level, const std::string& keys, float metres);

private:
    int level_ = 0;
    long long shown_ = -1;
    std::string keys_;
};

} // namespace game
