#pragma once
// The settings' "Share usage data" switch: off until the player turns it on. The choice is kept
// in the store ("shareusagedata", 1 on) and the usage events follow it at once: on, they are
// queued for the server; off, nothing more is sent and what waited is dropped.
#include "engine/scene/Component.hpp"

namespace game {

class ShareUsage : public engine::Behaviour {
public:
    static constexpr const char* Key = "shareusagedata";

    // Shows the stored choice on the toggle of this object.
    void start() override;
    // Bound to the toggle: stores its state and tells the usage events.
    void changed();
    const engine::MessageTable* messages() const override;
};

} // namespace game
