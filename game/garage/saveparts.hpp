#pragma once
// The parts shop: a category button opens the row of five options, an option button previews
// it on the bike on show and names its price, the buy button pays and installs it.
// Installed options (N + "parts" + c) and paid flags (N + "partspaid" + c + o) live in the store.
#include "engine/scene/Component.hpp"

namespace game {

// One category button; `parttypeis` counts from 0 and works on category parttypeis + 1.
class showpartsselect : public engine::Behaviour {
public:
    int parttypeis = 0;
    int mopo = 0;
    void selectpartss();
    void openpartss();
    const engine::MessageTable* messages() const override;
};

// One option button, "buyparts1" to "buyparts5".
class selectparts : public engine::Behaviour {
public:
    int number = 1;
    int selectedpartis = 0;
    int mopo = 0;
    // Previews the option on the bike on show and in the stat bars, and makes it the pending
    // purchase of the buy button (free when it was paid before).
    void showparts2();
    void showparts();
    void select2();
    const engine::MessageTable* messages() const override;
};

// The buy button "savepartsbutton" (child 1 is its price text).
class saveparts : public engine::Behaviour {
public:
    int prize = 0;
    int selectedpartstype = 0;
    int selectedpartsnumber = 0;
    int mopo = 0;
    int coins = 0;

    void saveparts2();
    void avaalukot2();
    void loadpartss();
    void loadpartsnew();
    void clearprizes() { prize = 0; }
    void check();
    void clear();
    const engine::MessageTable* messages() const override;
};

} // namespace game
