#pragma once
// The garage's own start-up and its reset. The first start of a fresh profile writes the
// first-run defaults; deleting every key asks first, and the garage then starts over.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class garagee : public engine::Behaviour {
public:
    void start() override;
    // The reset button: asks "Delete all progress?" and changes nothing yet.
    void deletee();
    // The dialog's answers.
    void deleteconfirmed();
    void deletecancelled();
    // The quit dialog's yes: the game closes after this frame.
    void quitgame();
    const engine::MessageTable* messages() const override;
};

// The loading indicator of the garage ("bikespawn" in the ride scenes shows the ride's).
class GarageLoading : public engine::Behaviour {
public:
    std::string loadingicon;
    void makeloading();
    const engine::MessageTable* messages() const override;
};

} // namespace game
