#pragma once
// The bike shop: the unlock panel of the bike on show, the entries of the bike list and the
// sale of an owned bike. Bike 0 is always owned and cannot be sold.
#include <array>

#include "engine/scene/Component.hpp"

namespace game {

// The unlock panel "selectglobalmopo"; the bike details fill in the price and the number.
class selectglobalmopo : public engine::Behaviour {
public:
    int prize = 5000;
    int mopo = 0;
    int unlocked = 0;
    int coinsis = 0;
    int paidpart = 0;
    void click();
    const engine::MessageTable* messages() const override;
};

// One entry of the bike list in "bikeselection"; child 2 of its parent is its price label.
class selectbikee : public engine::Behaviour {
public:
    int bikenumber = 0;
    int pricee = 10000;
    int speed = 30;
    int wheelie = 30;
    int unlocked = 0;
    int coins = 0;
    void start() override;
    void ostaa();
    // The entry's figures (child 1 of its parent): the top speed and the wheelie of the bike
    // as built, the ones its garage bars show and the ride rides.
    void showvalues();
    const engine::MessageTable* messages() const override;

private:
    void priceLabel(bool empty);
    void putOnShow();
};

// The sale panel "sellmenu".
class sellmenu : public engine::Behaviour {
public:
    int mopedworth = 0;
    int mopo = 0;
    std::array<int, 20> paidparts{};
    int coins = 0;
    void checkprize();
    void sellbike();
    const engine::MessageTable* messages() const override;
};

} // namespace game
