/*
 * Runs one upgrade row from two stored numbers, the level in use and the highest level paid for.
 * Loading reads both, showing derives the price and texts from them, and a click trusts the price
 * last shown, so every level change has to refresh it. Below the paid level, steps either way cost
 * nothing; coins are spent only when the two are equal. The minus button sits on a child object
 * and forwards its click to the row.
 */
#include "game/garage/buyupgrade.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageRules.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/rendertiedot.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;
using namespace garageui;
using garagerules::kMaxUpgrade;

namespace {

void childText(Transform& row, int child, const std::string& text) {
    if (Transform* c = row.getChild(child)) setText(&c->object(), text);
}

std::string levelText(int level) { return plainDecimal(level) + " / 10"; }

// The stat bars follow every level change of the bike on show: what a level does is seen
// before the next one is bought.
void restat(Scene& s, int bike) {
    // Bars showing another bike are left as they are.
    if (SceneObject* shown = s.find("mopo33"))
        if (auto* d = shown->getComponent<rendertiedot>(); d && d->mopo == bike) d->calculatepowers3();
}

} // namespace

const char* buyupgrade::keyText() const {
    switch (isrpm) {
    case 1: return "rpm";
    case 2: return "suspension";
    case 3: return "turbo";
    default: return "motor";
    }
}

// show() overwrites prize with the price of the next level, so the base price is kept aside first.
void buyupgrade::start() {
    originalprize = prize;
    load();
    show();
}

void buyupgrade::load() {
    level = garagerules::validLevel(prefs().getInt(keys::upgrade(bikenumber, keyText())));
    paidlevel = garagerules::validLevel(prefs().getInt(keys::upgrade(bikenumber, std::string(keyText()) + "paid")));
    // A level above the paid one cannot be reached here; a broken store shows what was paid.
    if (level > paidlevel) level = paidlevel;
}

void buyupgrade::show() {
    if (level >= kMaxUpgrade) {
        prize = 0;
        childText(transform(), 0, "MAX");
        childText(transform(), 2, levelText(kMaxUpgrade));
    } else {
        if (level == paidlevel) {
            prize = garagerules::upgradePrice(originalprize, level);
            childText(transform(), 0, coinText(prize));
        } else {
            // This level is already paid for. With level 4 and paid level 6, two presses are free
            // and the third one charges.
            prize = 0;
            childText(transform(), 0, "0 ");
        }
        childText(transform(), 2, levelText(level));
    }
    showMinus();
    scaleTurbo();
}

void buyupgrade::showMinus() {
    if (Transform* minus = transform().getChild(3)) minus->object().setActive(level > 1);
}

void buyupgrade::scaleTurbo() {
    if (isrpm != 3 || (bikenumber != 15 && bikenumber != 16)) return;
    if (SceneObject* t = scene().findAny("turbo2")) {
        // Grows evenly with the level: 0.621 at level 1, 0.81 at level 10. Depth stays at 0.6.
        float k = 0.6f + 0.021f * static_cast<float>(level);
        t->transform().setLocalScale({k, k, 0.6f});
    }
}

void buyupgrade::check() {
    // Both start from the new bike's base, since prize may still hold the last bike's next price
    // or 0.
    prize = originalprize = garagerules::upgradeBase(bikenumber);
    load();
    show();
}

void buyupgrade::showbike() {
    bikenumber = bikeOnShow(scene());
    check();
}

void buyupgrade::click() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    Scene& s = scene();
    coins = prefs().getInt("coins");
    const std::string levelKey = keys::upgrade(bikenumber, keyText());
    if (level >= kMaxUpgrade) {
        openCoinShop(s, ShopReason::TopLevel);
    } else if (level == paidlevel && coins >= prize) {
        // Level and paid level rise together, so they stay equal and show() prices the following
        // level at once.
        level += 1;
        paidlevel += 1;
        paidpart = garagerules::addCoins(prefs().getInt("paidpart"), 1);
        prefs().setInt("paidpart", paidpart);
        sound(s, "soitaosto");
        prefs().setInt(levelKey, level);
        // load() passes the text with "paid" already added to keys::upgrade, so both find the same
        // entry only while that key ends with the text.
        prefs().setInt(levelKey + "paid", paidlevel);
        // Must run before show(), which replaces prize with the next level's price.
        coins = garagerules::addCoins(coins, -static_cast<long long>(prize));
        prefs().setInt("coins", coins);
        showCoins(s, prefs());
        show();
        restat(s, bikenumber);
    } else if (level < paidlevel) {
        level += 1;
        sound(s, "soitaalennus");
        prefs().setInt(levelKey, level);
        show();
        restat(s, bikenumber);
    } else {
        // Left for a row at its paid level with too few coins.
        openCoinShop(s);
    }
    showMinus();
}

void buyupgrade::minuspower() {
    // paidlevel is untouched, which is what makes raising the level again free. Level 1 is the
    // floor.
    if (level > 1) {
        level -= 1;
        prize = 0;
        childText(transform(), 0, "0 ");
        childText(transform(), 2, levelText(level));
        prefs().setInt(keys::upgrade(bikenumber, keyText()), level);
        scaleTurbo();
        sound(scene(), "soitaalennus");
        restat(scene(), bikenumber);
    }
    showMinus();
}

const MessageTable* buyupgrade::messages() const {
    static const MessageTable t = Messages<buyupgrade>()
                                      .on("check", &buyupgrade::check)
                                      .on("showbike", &buyupgrade::showbike)
                                      .on("click", &buyupgrade::click)
                                      .on("minuspower", &buyupgrade::minuspower)
                                      .table;
    return &t;
}

void minuslevel::click() {
    if (Transform* p = transform().parent())
        if (auto* row = p->object().getComponent<buyupgrade>()) row->minuspower();
}

const MessageTable* minuslevel::messages() const {
    static const MessageTable t = Messages<minuslevel>().on("click", &minuslevel::click).table;
    return &t;
}

} // namespace game
