#pragma once
// The settings' "Sponsor cards" switch (a sponsor card after a crash). The player is asked once, by the first card
// that would show; the answer and any later change are kept in the store ("sponsorcards", 1 yes,
// 0 no; absent while not asked) and reach the sponsor layer at once.
#include "engine/scene/Component.hpp"

namespace game {

class SponsorCards : public engine::Behaviour {
public:
    static constexpr const char* Key = "sponsorcards";

    // Shows the stored choice on the toggle of this object (off while not asked).
    void start() override;
    // Bound to the toggle: the switch counts as the player's answer.
    void changed();
    const engine::MessageTable* messages() const override;
};

} // namespace game
