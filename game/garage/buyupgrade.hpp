#pragma once
// One upgrade row of the upgrades frame: motor, revs, suspension or turbo of one bike, levels 1
// to 10. Levels up to the highest paid one are lowered and raised again for free.
// Children: 0 the price text, 1 the plus button, 2 the level text, 3 the minus button.
#include "engine/scene/Component.hpp"

namespace game {

class buyupgrade : public engine::Behaviour {
public:
    int isrpm = 0; // 0 motor, 1 revs, 2 suspension, 3 turbo
    int bikenumber = 0;
    int prize = 2000;
    int originalprize = 2000;
    int level = 1;
    int paidlevel = 1;
    int coins = 0;
    int paidpart = 0;

    void start() override;
    void check();
    // check() for the bike on show: the upgrades frame runs it on every row as it opens.
    void showbike();
    void click();
    void minuspower();
    const engine::MessageTable* messages() const override;

    const char* keyText() const;

private:
    void load();
    void show();
    void showMinus();
    void scaleTurbo();
};

// The minus button of a row: lowers its parent row's level.
class minuslevel : public engine::Behaviour {
public:
    void click();
    const engine::MessageTable* messages() const override;
};

} // namespace game
