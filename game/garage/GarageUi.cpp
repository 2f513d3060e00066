/*
 * Finds garage objects by name and reads or changes the text, button or slider on them, so that
 * callers need no null checks of their own. On top of these steps sit the coin counter, the coin
 * shop and the choice of the bike for a ride. The look-ups keep no state: each call searches the
 * scene again, and balances and the chosen bike come from the store.
 */
#include "game/garage/GarageUi.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/rendercamera.hpp"
#include "game/garage/rendertiedot.hpp"

namespace game::garageui {

using namespace engine;

bool setText(SceneObject* o, const std::string& text) {
    if (!o) return false;
    Text* t = o->getComponent<Text>();
    // The object's own Text comes first; a button usually carries its text on a child, which is
    // the second try. textOf() looks in the same order, so it reads back what was written here.
    if (!t) t = o->getComponentInChildren<Text>(true);
    if (!t) return false;
    t->text = text;
    return true;
}

bool setText(Scene& s, std::string_view name, const std::string& text) { return setText(s.findAny(name), text); }

// An empty result can mean a missing object, no Text, or a Text that is empty.
std::string textOf(Scene& s, std::string_view name) {
    SceneObject* o = s.findAny(name);
    if (!o) return {};
    Text* t = o->getComponent<Text>();
    if (!t) t = o->getComponentInChildren<Text>(true);
    return t ? t->text : std::string();
}

bool setClickable(SceneObject* o, bool on) {
    if (!o) return false;
    auto* b = o->getComponent<Selectable>();
    if (!b) return false;
    b->interactable = on;
    return true;
}

bool setClickable(Scene& s, std::string_view name, bool on) { return setClickable(s.findAny(name), on); }

bool clickable(Scene& s, std::string_view name) {
    SceneObject* o = s.findAny(name);
    auto* b = o ? o->getComponent<Selectable>() : nullptr;
    return b && b->interactable;
}

bool moveLocal(Scene& s, std::string_view name, Vector3 at) {
    SceneObject* o = s.findAny(name);
    if (!o) return false;
    o->transform().setLocalPosition(at);
    return true;
}

void setBar(Scene& s, std::string_view name, float value) {
    SceneObject* o = s.findAny(name);
    if (!o) return;
    // Set without notifying, so that showing a stat does not set off the slider's change
    // listeners.
    if (auto* bar = o->getComponent<Slider>()) bar->setValueWithoutNotify(value);
    // The number drops the fraction while the slider keeps it: 87.9 is written as 87.
    if (Transform* n = o->transform().find("value"))
        if (auto* t = n->object().getComponent<Text>()) t->text = plainDecimal(static_cast<long long>(value));
}

void showCoins(Scene& s, Store& prefs) { setText(s, "coins", coinText(prefs.getInt("coins"))); }

int bikeOnShow(Scene& s) {
    SceneObject* o = s.findAny("renderplace");
    auto* r = o ? o->getComponent<rendercamera>() : nullptr;
    return r ? r->mopo : 0;
}

int storeRideBike(Scene& s, Store& prefs) {
    SceneObject* o = s.findAny("renderplace");
    auto* r = o ? o->getComponent<rendercamera>() : nullptr;
    // With no display there is nothing to compare, so the stored choice stands and is not
    // rewritten.
    if (!r) return prefs.getInt("mopo");
    SceneObject* bike = s.find("mopo33");
    auto* shown = bike ? bike->getComponent<rendertiedot>() : nullptr;
    if (!shown || !rendertiedot::owned(prefs, r->mopo, shown->unlocked)) {
        int chosen = r->validBike(prefs.getInt("mopo"));
        // A stored bike above 0 must have its unlock flag set to 1, or the ride falls back to bike
        // 0, which needs no flag.
        if (chosen > 0 && prefs.getInt("unlocked" + std::to_string(chosen)) != 1) chosen = 0;
        r->mopo = chosen;
        // The display takes the new number before activate() runs, and "mopo" is stored last, so
        // display and store agree on return.
        r->activate();
    }
    prefs.setInt("mopo", r->mopo);
    return r->mopo;
}

void sound(Scene& s, std::string_view operation) {
    if (SceneObject* o = s.find("sound1")) o->sendMessage(operation);
}

std::string shopText(ShopReason reason, int coins) {
    const std::string where = "Coins come from riding: level rewards, wheelies, endos, drifts and tricks.";
    switch (reason) {
    case ShopReason::ShortOfCoins: return "Not enough coins for that yet.\n" + where;
    case ShopReason::TopLevel: return "That upgrade is at its top level.\nYou have " + coinText(coins) + " coins.";
    case ShopReason::Visit: break;
    }
    return "You have " + coinText(coins) + " coins.\n" + where;
}

void openCoinShop(Scene& s, ShopReason reason) {
    // The scene's context may have no store; the shop then opens with a balance of 0.
    const int coins = s.context().prefs ? s.context().prefs->getInt("coins") : 0;
    setText(s, "shoptext", shopText(reason, coins));
    // The text is in place before the panel moves from its parking spot to the centre.
    moveLocal(s, "shopmenu", {0, 0, 0});
    if (SceneObject* cam = s.findAny("iapcamera"))
        if (Transform* c = cam->transform().getChild(0)) c->object().setActive(true);
}

} // namespace game::garageui
