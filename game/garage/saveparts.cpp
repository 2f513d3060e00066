/*
 * Runs the parts shop as a chain of three buttons that pass state along through the scene. A
 * category button writes its type into the five option buttons and the buy button and redraws the
 * row; an option button previews its piece and leaves number and price on the buy button; the buy
 * button charges for that pending choice, stores it and redraws the row. The pending choice lives
 * in the fields of "savepartsbutton", while installed parts, paid flags and coins live in the
 * store.
 */
#include "game/garage/saveparts.hpp"

#include <array>

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/GarageRules.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/VisibleParts.hpp"
#include "game/garage/rendertiedot.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;
using namespace garageui;

namespace {

const Color kAvailable = Color::rgb8(250, 205, 60);
const Color kInstalled = Color::rgb8(90, 200, 110);

SceneObject* optionRow(Scene& s) { return s.findAny("partsmenu2"); }

// The option buttons' colours: installed green, the rest yellow.
void colourRow(Scene& s, int installed) {
    SceneObject* row = optionRow(s);
    if (!row) return;
    // Options count from 1 and the row's children from 0, so an installed option 3 that
    // validOption accepts turns child 2 green.
    const int green = garagerules::validOption(installed) - 1;
    for (int i = 0; i < 5 && i < row->transform().childCount(); ++i)
        if (auto* img = row->transform().getChild(i)->object().getComponent<UiImage>())
            img->color = i == green ? kInstalled : kAvailable;
}

// Buying option k opens option k + 1: the paid flags decide which buttons can be pressed.
void unlockRow(Scene& s, const Store& p, int bike, int category, bool closeTop) {
    SceneObject* row = optionRow(s);
    if (!row || row->transform().childCount() < 5) return;
    auto button = [&](int i) { return row->transform().getChild(i)->object().getComponent<Selectable>(); };
    // The categories share one row, so options 3 to 5 may still be open from the one shown before.
    // They are shut ahead of the early return below, which would otherwise leave them pressable in
    // a category with nothing paid.
    if (closeTop)
        for (int i = 2; i < 5; ++i)
            if (auto* b = button(i)) b->interactable = false;
    // paid[o - 1] holds option o, and entry 0 stays false because no flag is read for option 1.
    // With just option 2 paid the array is {false, true, false, false, false}.
    std::array<bool, 5> paid{};
    for (int o = 2; o <= 5; ++o) paid[static_cast<size_t>(o - 1)] = p.getInt(keys::partPaid(bike, category, o)) == 1;
    if (!(paid[1] || paid[2] || paid[3] || paid[4])) return; // option 2 keeps its scene state
    const bool option2 = button(1) ? button(1)->interactable : false;
    auto open = garagerules::clickableOptions(paid, option2);
    for (int i = 1; i < 5; ++i)
        if (auto* b = button(i)) b->interactable = open[static_cast<size_t>(i)];
}

rendertiedot* shownDetails(Scene& s) {
    SceneObject* bike = s.find("mopo33");
    return bike ? bike->getComponent<rendertiedot>() : nullptr;
}

saveparts* buyButton(Scene& s) {
    SceneObject* o = s.findAny("savepartsbutton");
    return o ? o->getComponent<saveparts>() : nullptr;
}

void setPriceText(Scene& s, const std::string& text) {
    SceneObject* o = s.findAny("savepartsbutton");
    if (Transform* price = o ? o->transform().getChild(1) : nullptr) setText(&price->object(), text);
}

} // namespace

// -- category button ---------------------------------------------------------------------------

void showpartsselect::selectpartss() {
    Scene& s = scene();
    SceneObject* anchor = s.findAny("menuparent2");
    moveLocal(s, "partsmenu2", anchor ? anchor->transform().localPosition() : Vector3{0, 0, 0});
    for (int i = 1; i <= 5; ++i)
        if (SceneObject* o = s.findAny("buyparts" + std::to_string(i)))
            if (auto* b = o->getComponent<selectparts>()) b->selectedpartis = parttypeis;
    // A choice made under the former category must not be bought under this one: option 0 makes
    // saveparts2 return before it touches coins, until an option button is pressed.
    if (saveparts* buy = buyButton(s)) {
        buy->selectedpartstype = parttypeis;
        buy->prize = 0;
        buy->selectedpartsnumber = 0;
    }
    setPriceText(s, "");
    const int c = parttypeis + 1;
    setText(s, "partinfotext", garagerules::partName(c));
    sound(s, "soitabuttonpush");
    openpartss();
}

void showpartsselect::openpartss() {
    Scene& s = scene();
    mopo = bikeOnShow(s);
    const int c = parttypeis + 1;
    // The options get the bike number now because select2 uses its stored mopo and does not ask
    // which bike is on show.
    for (int i = 1; i <= 5; ++i)
        if (SceneObject* o = s.findAny("buyparts" + std::to_string(i)))
            if (auto* b = o->getComponent<selectparts>()) b->mopo = mopo;
    colourRow(s, prefs().getInt(keys::bike(mopo, "parts", c)));
    unlockRow(s, prefs(), mopo, c, true);
}

const MessageTable* showpartsselect::messages() const {
    static const MessageTable t = Messages<showpartsselect>()
                                      .on("selectpartss", &showpartsselect::selectpartss)
                                      .on("openpartss", &showpartsselect::openpartss)
                                      .table;
    return &t;
}

// -- option button -----------------------------------------------------------------------------

void selectparts::showparts2() {
    Scene& s = scene();
    const int c = selectedpartis + 1;
    mopo = bikeOnShow(s);
    // The preview: the piece on the bike and the option's effect on the bars.
    if (SceneObject* bike = s.find("mopo33")) visibleparts::show(bike, c, number);
    // paidparts is indexed by c - 1, so category 1 uses entry 0 and a category outside 1 to
    // kCategories must stay out. The preview changes memory alone and goes with loadfrompre 0;
    // saveparts2 sets it to 1 once a part is stored.
    if (rendertiedot* d = shownDetails(s); d && c >= 1 && c <= garagerules::kCategories) {
        d->paidparts[static_cast<size_t>(c - 1)] = garagerules::validOption(number);
        d->loadfrompre = 0;
        d->calculatepowers3();
    }
    if (saveparts* buy = buyButton(s)) {
        // Option 1 needs no paid flag. For the others the flag is per bike, category and option,
        // so a part paid on one bike still has its price on another.
        const bool paid = number == 1 || prefs().getInt(keys::partPaid(mopo, c, number)) == 1;
        buy->selectedpartsnumber = number;
        buy->prize = paid ? 0 : garagerules::partPrice(mopo, number);
        setPriceText(s, paid ? "Install" : coinText(buy->prize));
    }
    sound(s, "soitaalennus");
}

void selectparts::showparts() {
    if (number < 1 || number > 5) return;
    if (SceneObject* bike = scene().find("mopo33")) visibleparts::show(bike, selectedpartis + 1, number);
}

void selectparts::select2() {
    sound(scene(), "soitaalennus");
    const int c = selectedpartis + 1;
    prefs().setInt(keys::bike(mopo, "parts", c), garagerules::validOption(number));
    if (SceneObject* bike = scene().find("mopo33")) visibleparts::show(bike, c, number);
}

const MessageTable* selectparts::messages() const {
    static const MessageTable t = Messages<selectparts>()
                                      .on("showparts2", &selectparts::showparts2)
                                      .on("showparts", &selectparts::showparts)
                                      .on("select2", &selectparts::select2)
                                      .table;
    return &t;
}

// -- buy button --------------------------------------------------------------------------------

void saveparts::saveparts2() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    Scene& s = scene();
    mopo = bikeOnShow(s);
    const int c = selectedpartstype + 1;
    const int o = selectedpartsnumber;
    if (o < 1 || o > 5 || c < 1 || c > garagerules::kCategories) return; // nothing chosen yet
    coins = prefs().getInt("coins");
    // The price is the one showparts2 fixed, and coins equal to it are enough. When they fall
    // short, price and option stay pending, so a later press tries the same purchase again.
    if (coins < prize) {
        openCoinShop(s);
    } else {
        // The price is widened before the minus sign, so negating it cannot overflow an int; a
        // prize of 1200 goes in as -1200.
        coins = garagerules::addCoins(coins, -static_cast<long long>(prize));
        prefs().setInt("coins", coins);
        prefs().setInt(keys::bike(mopo, "parts", c), o);
        // From now on showparts2 offers this option on this bike for 0 coins, so the player can
        // switch between paid parts without paying twice.
        prefs().setInt(keys::partPaid(mopo, c, o), 1);
        prefs().setInt("mopo", mopo);
        sound(s, prize > 0 ? "soitaosto" : "soitaalennus");
        showCoins(s, prefs());
        // Another press on the same option then installs it again at no cost.
        prize = 0;
        if (SceneObject* bike = s.find("mopo33")) visibleparts::show(bike, c, o);
        if (rendertiedot* d = shownDetails(s)) {
            // The part is in the store by this point, so the figures can move from the previewed
            // build to the installed one.
            d->loadfrompre = 1;
            d->calculatepowers3();
        }
    }
    avaalukot2();
}

void saveparts::avaalukot2() {
    Scene& s = scene();
    setPriceText(s, "");
    colourRow(s, prefs().getInt(keys::bike(mopo, "parts", selectedpartstype + 1)));
    // The false skips the shutting step, since the row still shows the same category.
    unlockRow(s, prefs(), mopo, selectedpartstype + 1, false);
}

void saveparts::loadpartss() {
    // Back from the shop: whatever was only previewed goes, the installed parts come back.
    if (rendertiedot* d = shownDetails(scene())) {
        d->showinstalled();
        // The flag is set for the next calculatepowers3; loadpartsnew leaves it as it is.
        d->loadfrompre = 1;
    }
}

void saveparts::loadpartsnew() {
    if (rendertiedot* d = shownDetails(scene())) d->showinstalled();
}

void saveparts::check() { setPriceText(scene(), coinText(prize)); }

void saveparts::clear() {
    prize = 0;
    setPriceText(scene(), coinText(prize));
}

const MessageTable* saveparts::messages() const {
    static const MessageTable t = Messages<saveparts>()
                                      .on("saveparts2", &saveparts::saveparts2)
                                      .on("avaalukot2", &saveparts::avaalukot2)
                                      .on("loadpartss", &saveparts::loadpartss)
                                      .on("loadpartsnew", &saveparts::loadpartsnew)
                                      .on("clearprizes", &saveparts::clearprizes)
                                      .on("check", &saveparts::check)
                                      .on("clear", &saveparts::clear)
                                      .table;
    return &t;
}

} // namespace game
