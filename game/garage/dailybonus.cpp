#include "game/garage/dailybonus.hpp"

#include <ctime>

#include "engine/scene/Scene.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageUi.hpp"

namespace game {

using namespace engine;

int localDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. With the year in the highest digits, then month,
    // then day, a later date is also the larger number.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool dayTurnover(Store& p, int today) {
    engine::StoreBatch batch(p); // its keys reach the disk together or not at all
    const std::string day = std::to_string(today % 100);
    if (!p.hasKey("lastday")) {
        p.setString("lastday", day);
        p.setInt("lastdate", today);
    }
    bool newDay;
    if (p.hasKey("lastdate")) newDay = today > p.getInt("lastdate");
    else newDay = p.getString("lastday") != day; // a store from before the full date was kept
    if (!newDay) return false;
    p.setInt("howmanyday", engine::addSaturating(p.getInt("howmanyday"), 1));
    p.setFloat("dailyrecord", 0.0f);
    p.setInt("doublecoinswatched", 0);
    p.setInt("testdrivedone", 0);
    p.setString("lastday", day);
    p.setInt("lastdate", today);
    return true;
}

void dailybonus::start() {
    Store& p = prefs();
    const int today = localDate();
    dayis = std::to_string(today % 100);
    // Has to run before the fields below are read, or howmanyday and lastday would hold the values
    // of the previous day.
    if (dayTurnover(p, today)) {
        // The test-drive video offer comes back on screen for the new day.
        SceneObject* offer = scene().findAny("testdriveads");
        SceneObject* place = scene().findAny("garageadsplace2");
        if (offer && place) offer->transform().setPosition(place->transform().position());
    }
    howmanyday = p.getInt("howmanyday");
    lastday = p.getString("lastday");
    if (!p.hasKey("chasee5") && !chaseobj.empty())
        if (SceneObject* canvas = scene().find("Canvas"))
            if (SceneObject* o =
                    scene().instantiate(chaseobj, canvas->transform().position(), canvas->transform().rotation())) {
                o->transform().setParent(&canvas->transform(), false);
                o->transform().setLocalPosition({0, 0, 0});
                // nochase() finds the banner by this tag, not by a kept pointer.
                o->tag = "chaseobj";
                // It belongs to the home screen: every panel that opens covers it.
                o->transform().setAsFirstSibling();
            }
    // The stored balance: the field nothing loads would show a stale number.
    coins = p.getInt("coins");
    garageui::showCoins(scene(), p);
}

void dailybonus::nochase() {
    prefs().setInt("chasee5", 1);
    for (SceneObject* o : scene().findAllWithTag("chaseobj")) scene().destroy(o);
}

const MessageTable* dailybonus::messages() const {
    static const MessageTable t = Messages<dailybonus>().on("nochase", &dailybonus::nochase).table;
    return &t;
}

} // namespace game
