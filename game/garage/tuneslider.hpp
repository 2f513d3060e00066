#pragma once
// A tuning slider of the stats panel: moving it stores the tuning of the bike on show.
#include "engine/scene/Component.hpp"

namespace game {

class tuneslider : public engine::Behaviour {
public:
    void valuechangee();
    // The stats panel's save and reset buttons, for whichever bike is on show.
    void savetunes();
    void resettunes();
    const engine::MessageTable* messages() const override;
};

} // namespace game
