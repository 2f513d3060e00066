#pragma once
// The day turnover when the garage opens: on a new calendar day the day count goes up and the
// day's record and daily video flags start again.
//
// The day is the local calendar date. Besides "lastday" (the day of the month, as before) the
// full date is kept under "lastdate" (YYYYMMDD). A turnover happens only when today is later
// than the stored date, and the stored date never goes back: a clock set backwards pays
// nothing, and coming forward again to the day already paid pays nothing either. A visit a
// whole month later on the same day number counts as the new day it is.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Store;
}

namespace game {

// Today's local date as YYYYMMDD.
int localDate();
// The turnover on `prefs` for the date `today` (YYYYMMDD); true when it was a new day.
bool dayTurnover(engine::Store& prefs, int today);

class dailybonus : public engine::Behaviour {
public:
    int howmanyday = 0;
    std::string dayis, lastday, internetday;
    int coins = 0;
    std::string chaseobj; // template shown while "chasee5" is absent; set by the scene

    void start() override;
    // The banner's "Don't show again": stores "chasee5" and takes the banner away.
    void nochase();
    const engine::MessageTable* messages() const override;
};

} // namespace game
