#include "game/garage/coinoffer.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/GarageUi.hpp"

namespace game {

using namespace engine;

namespace {

// Only the addresses of the settings are opened, and the opener itself refuses anything but a
// plain http(s) address.
bool openLink(Behaviour& b, std::string ServiceSettings::*which) {
    Services* s = b.context().services;
    if (!s || !s->links || (s->settings.*which).empty()) return false;
    return s->links->open(s->settings.*which);
}

// A button for a page the game has no address for would do nothing when pressed.
void hideWithoutLink(Behaviour& b, std::string ServiceSettings::*which) {
    Services* s = b.context().services;
    if (!s || !s->links || (s->settings.*which).empty()) b.object().setActive(false);
}

} // namespace

namespace {

// A fill-up gives a tank of this many; a tank holding as many or more (a video refill gives 10)
// has nothing to fill.
constexpr int kFullTank = 5;

} // namespace

void coinoffer::open() {
    garageui::moveLocal(scene(), "coinoffers", {0, 0, 0});
    const int left = prefs().getInt("howmany");
    garageui::setText(scene(), "gastext",
                      "Gas left: " + std::to_string(left) +
                          (left >= kFullTank ? std::string("\nThe tank is full.")
                                             : "\nA full tank of 5 for " + coinText(prize) + " coins"));
    garageui::sound(scene(), "soitabuttonpush");
}

// The panel is moved far away rather than destroyed, so open() can bring it back to the origin.
void coinoffer::close() { garageui::moveLocal(scene(), "coinoffers", {9990, 9990, 0}); }

void coinoffer::openshop() {
    garageui::moveLocal(scene(), "coinoffers", {9990, 9990, 0});
    garageui::openCoinShop(scene(), garageui::ShopReason::Visit);
    garageui::moveLocal(scene(), "shopmenu", {0, -20, 0});
}

void coinoffer::buygas() {
    const int left = prefs().getInt("howmany");
    if (left >= kFullTank) {
        // Nothing to fill, nothing to pay.
        garageui::setText(scene(), "gastext", "Gas left: " + std::to_string(left) + "\nThe tank is full.");
        return;
    }
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    coins = prefs().getInt("coins");
    if (coins < prize) {
        // The shop takes the gas panel's place, as its own button does.
        close();
        garageui::openCoinShop(scene());
        return;
    }
    coins -= prize;
    prefs().setInt("coins", coins);
    prefs().setInt("howmany", 5);
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* coinoffer::messages() const {
    static const MessageTable t = Messages<coinoffer>()
                                      .on("open", &coinoffer::open)
                                      .on("close", &coinoffer::close)
                                      .on("openshop", &coinoffer::openshop)
                                      .on("buygas", &coinoffer::buygas)
                                      .table;
    return &t;
}

void facebutton::start() { hideWithoutLink(*this, &ServiceSettings::socialPage); }

void facebutton::buyy() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    // A gift for a visit that never opened would pay for nothing: no opener, no coins. Two
    // presses before the button is gone at the frame's end still pay once.
    if (paid || !openLink(*this, &ServiceSettings::socialPage)) return;
    paid = true;
    coins = addSaturating(prefs().getInt("coins"), 50000);
    prefs().setInt("coins", coins);
    garageui::showCoins(scene(), prefs());
    scene().destroy(&object());
}

const MessageTable* facebutton::messages() const {
    static const MessageTable t = Messages<facebutton>().on("buyy", &facebutton::buyy).table;
    return &t;
}

void offer2::start() { hideWithoutLink(*this, &ServiceSettings::developerPage); }

void offer2::buyy() { openLink(*this, &ServiceSettings::developerPage); }
void offer2::deletee() { scene().destroy(&object()); }

const MessageTable* offer2::messages() const {
    static const MessageTable t = Messages<offer2>().on("buyy", &offer2::buyy).on("deletee", &offer2::deletee).table;
    return &t;
}

void rewardd::click() {
    // The message goes out before the panel is destroyed; killme() closes the panel without
    // sending it.
    if (SceneObject* tracker = scene().findAny("eventtracker")) tracker->sendMessage("avaatriplan");
    scene().destroy(&object());
}
void rewardd::killme() { scene().destroy(&object()); }

const MessageTable* rewardd::messages() const {
    static const MessageTable t = Messages<rewardd>().on("click", &rewardd::click).on("killme", &rewardd::killme).table;
    return &t;
}

void expertmodee::start() {
    paalla = prefs().getInt("expertmode");
    if (paalla == 1) {
        // The switch is restored without a notification, so setting it here is not taken for a
        // change by the player.
        if (SceneObject* o = scene().findAny("Toggle"))
            if (auto* t = o->getComponent<Toggle>()) t->setIsOnWithoutNotify(true);
        const int mopo = prefs().getInt("mopo");
        // Expert mode alone does not keep the gear button: mopo 7 returns here and keeps it, while
        // mopo 23 falls through and loses it. With the mode off it goes whatever mopo is.
        if (mopo != 0 && mopo != 23 && mopo != 25) return;
    }
    if (SceneObject* gear = scene().findAny("gearbutton")) scene().destroy(gear);
}

void expertmodee::click() {
    if (ready != 1) return;
    SceneObject* o = scene().findAny("Toggle");
    auto* t = o ? o->getComponent<Toggle>() : nullptr;
    // A missing toggle is stored as 0, like one that is off. The reload below lets start() act on
    // the new value.
    prefs().setInt("expertmode", t && t->isOn() ? 1 : 0);
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* expertmodee::messages() const {
    static const MessageTable t = Messages<expertmodee>().on("click", &expertmodee::click).table;
    return &t;
}

} // namespace game
