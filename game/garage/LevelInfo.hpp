#pragma once
// What the level window tells a player before a ride: on the level grid, locked levels look
// locked (a click on one says how to open it) and the levels the chosen bike is too slow for
// show orange; on the bike choice, what the next level asks and whether the chosen bike can do
// it, naming a bike that can when it cannot. The bikes are read off the bike list's entries.
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace game {

// A bike of the bike list, as the level window weighs it.
struct ListedBike {
    int number = 0, speed = 0, wheelie = 0, price = 0;
    bool owned = false;
    std::string name;
};

// The bike list's entries in list order.
std::vector<ListedBike> listedBikes(engine::Scene& s, const engine::Store& prefs);
// What level `maa` asks for, in a player's words ("a twelve o'clock wheelie faster than
// 100 km/h"); "" outside the level series.
std::string levelNeedText(int maa);
// Whether `bike` can do level `maa`, and if not which bike can (owned first, then the cheapest),
// in one line; "" for a level that asks no speed.
std::string levelBikeText(int maa, const ListedBike& bike, const std::vector<ListedBike>& all,
                          const engine::Store& prefs);

// On the bike choice ("bikeselection"): fills its "levelneed" and "levelbikecheck", and marks
// the bikes the player owns and the chosen one in the list (a bought bike shows no price).
class LevelInfo : public engine::Behaviour {
public:
    void update() override;
};

// On the level grid ("levelwindow2"): the look of each level button and "levelgridinfo".
class LevelGrid : public engine::Behaviour {
public:
    void update() override;
    // The line a click on locked level `maa` writes, with "maxlevel" at `maxlevel`.
    static std::string lockedText(int maa, int maxlevel);

private:
    int shownMax_ = -1, shownBike_ = -1;
};

} // namespace game
