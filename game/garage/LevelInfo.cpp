/*
 * Tells the player what the selected level asks for and whether the chosen bike is fast enough for
 * it. Both panels read the level, the progress and the bike from the store in update(), build the
 * bike list from the scene's `selectbikee` entries, and put each speed question to `garagerules`
 * through valuesOf(). LevelInfo rewrites its texts and the bike cards every frame while on screen.
 * LevelGrid recolours its buttons only when the progress or the bike changes, but looks for clicks
 * on locked levels each frame.
 */
#include "game/garage/LevelInfo.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/LevelTargets.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/TopSpeed.hpp"
#include "game/garage/rendertiedot.hpp"
#include "game/garage/selectglobalmopo.hpp"
#include "game/garage/selecttrack.hpp"

namespace game {

using namespace engine;
using namespace garageui;

namespace {

const Color kWhite = Color::white();
const Color kSlow = Color::rgb8(245, 150, 30);
const Color kFine = Color::rgb8(110, 210, 120);
const Color kLockedText{1, 1, 1, 0.35f};
const Color kLockedButton{0.11f, 0.12f, 0.16f, 1.0f};
const Color kOpenButton{0.24f, 0.28f, 0.36f, 1.0f}; // the garage's button colour
const Color kCard{0.13f, 0.15f, 0.2f, 1.0f};
const Color kChosenCard{0.42f, 0.26f, 0.08f, 1.0f}; // the card in the accent's darker shade

// Closed panels are parked at x 9990 or 99990, so 5000 tells them from open ones and update() can
// skip them.
bool onScreen(const SceneObject& o) { return o.transform().localPosition().x < 5000; }

// Only speed and wheelie are filled in from the list; the other base values keep their defaults.
// The store goes along by reference and must outlive the result.
garagerules::SpeedOf valuesOf(const ListedBike& b, const Store& prefs) {
    garagerules::BaseValues v;
    v.speed = b.speed;
    v.wheelie = b.wheelie;
    return {prefs, b.number, v};
}

Text* textOn(SceneObject* o) { return o ? o->getComponentInChildren<Text>(true) : nullptr; }

void putText(Text* t, const std::string& text, Color c) {
    if (!t) return;
    // The text is assigned only when it differs, since update() comes here every frame.
    if (t->text != text) t->text = text;
    t->color = c;
}

// An unknown number falls back to the first bike, the lowest number in a sorted list; an empty
// list gives null. The result points into `all`, so it is good only while that vector lives
// unchanged.
const ListedBike* chosenIn(const std::vector<ListedBike>& all, int mopo) {
    for (const ListedBike& b : all)
        if (b.number == mopo) return &b;
    return all.empty() ? nullptr : &all.front();
}

} // namespace

std::vector<ListedBike> listedBikes(Scene& s, const Store& prefs) {
    std::vector<ListedBike> out;
    for (selectbikee* e : s.componentsOfType<selectbikee>()) {
        if (e->destroyed()) continue;
        ListedBike b;
        b.number = e->bikenumber;
        b.speed = e->speed;
        b.price = e->pricee;
        b.wheelie = e->wheelie;
        // Numbers of 0 and below are owned from the start and need no look in the store.
        b.owned = e->bikenumber <= 0 || rendertiedot::owned(prefs, e->bikenumber, 0);
        if (Text* t = textOn(&e->object())) b.name = t->text;
        out.push_back(std::move(b));
    }
    // Scene order is not relied on. The stable sort keeps entries with equal numbers in the order
    // they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const ListedBike& a, const ListedBike& b) { return a.number < b.number; });
    return out;
}

// A Drift target of 300 on level 5 reads "Level 5: drift 300 m over the ride". A level without a
// target gives an empty string, which blanks the line.
std::string levelNeedText(int maa) {
    const LevelTarget t = levelTarget(maa);
    const std::string v = plainDecimal(t.value);
    std::string what;
    switch (t.kind) {
    case TargetKind::Wheelie: what = "wheelie " + v + " m over the ride"; break;
    case TargetKind::Endo: what = "endo " + v + " m over the ride"; break;
    case TargetKind::Drift: what = "drift " + v + " m over the ride"; break;
    case TargetKind::Points: what = "earn " + v + " coins in one ride"; break;
    case TargetKind::Combo: what = "a combo of " + v + " tricks"; break;
    case TargetKind::SimpleTrick: what = "any one trick"; break;
    case TargetKind::WheelieOver: what = "a wheelie faster than " + v + " km/h"; break;
    case TargetKind::WheelieClock: what = "a twelve o'clock wheelie faster than " + v + " km/h"; break;
    case TargetKind::EndoOver: what = "an endo faster than " + v + " km/h"; break;
    case TargetKind::EndoClock: what = "a twelve o'clock endo faster than " + v + " km/h"; break;
    case TargetKind::Trick: what = std::string("the ") + trickName(t.value) + " trick"; break;
    case TargetKind::None: return "";
    }
    return "Level " + plainDecimal(maa) + ": " + what;
}

std::string levelBikeText(int maa, const ListedBike& bike, const std::vector<ListedBike>& all, const Store& prefs) {
    // A need of 0 means that speed does not matter on this level, so nothing is said about the
    // bike.
    if (garagerules::levelSpeedNeed(maa) == 0) return "";
    const TargetKind k = levelTarget(maa).kind;
    const char* stunt = k == TargetKind::WheelieOver || k == TargetKind::WheelieClock ? "wheelies" : "endos";
    auto reach = [&](const ListedBike& b) {
        return plainDecimal(garagerules::levelSpeedReach(maa, valuesOf(b, prefs)));
    };
    // The verdict comes from the same test that picks the text's colour in LevelInfo::update();
    // the two have to stay together or a "can" could turn orange.
    if (garagerules::fastEnoughFor(maa, valuesOf(bike, prefs)))
        return bike.name + " can: its " + stunt + " go up to " + reach(bike) + " km/h.";
    std::string out = bike.name + " is too slow: its " + stunt + " top out at " + reach(bike) + " km/h. ";
    const ListedBike* best = nullptr;
    for (const ListedBike& b : all) {
        if (!garagerules::fastEnoughFor(maa, valuesOf(b, prefs))) continue;
        // Among the bikes that are fast enough an owned one beats any other, and price decides
        // between equals. An owned bike at 9000 wins over an unowned one at 4000; of two unowned
        // at 4000 and 6000 the cheaper wins. On equal prices the earlier one in the list stays.
        if (!best || (b.owned && !best->owned) || (b.owned == best->owned && b.price < best->price)) best = &b;
    }
    if (!best) return out + "No bike is that fast.";
    out += best->name + " can (" + reach(*best) + " km/h";
    if (!best->owned) out += ", " + coinText(best->price) + " coins";
    return out + ").";
}

void LevelInfo::update() {
    if (!onScreen(object())) return;
    Scene& s = scene();
    const int maa = prefs().getInt("maa");
    const std::vector<ListedBike> all = listedBikes(s, prefs());
    const ListedBike* bike = chosenIn(all, prefs().getInt("mopo"));
    Transform* need = transform().find("levelneed");
    Transform* check = transform().find("levelbikecheck");
    putText(need ? textOn(&need->object()) : nullptr, levelNeedText(maa), kWhite);
    if (check && bike) {
        const bool fine = garagerules::fastEnoughFor(maa, valuesOf(*bike, prefs()));
        putText(textOn(&check->object()), levelBikeText(maa, *bike, all, prefs()), fine ? kFine : kSlow);
    }
    // The entries: child 2 the price, child 3 the mark in its place.
    for (selectbikee* e : s.componentsOfType<selectbikee>()) {
        Transform* entry = e->destroyed() ? nullptr : e->transform().parent();
        // getChild(3) is read below, so an entry with fewer than four children is passed over.
        if (!entry || entry->childCount() < 4) continue;
        const bool owned = e->bikenumber <= 0 || rendertiedot::owned(prefs(), e->bikenumber, 0);
        const bool chosen = bike && bike->number == e->bikenumber;
        // An owned bike's price is blanked, and the mark in child 3 takes its place; a bike
        // neither owned nor chosen gets the price and an empty mark.
        putText(textOn(&entry->getChild(2)->object()), owned ? std::string() : coinText(e->pricee),
                Color::rgb8(255, 214, 64));
        putText(textOn(&entry->getChild(3)->object()),
                chosen  ? "Chosen"
                : owned ? "Owned"
                        : "",
                chosen ? kSlow : kFine);
        if (auto* card = entry->object().getComponent<UiImage>()) card->color = chosen ? kChosenCard : kCard;
    }
}

std::string LevelGrid::lockedText(int maa, int maxlevel) {
    // Progress below 1 counts as level 1. With `maxlevel` 4, a click on level 7 says to finish
    // level 4 to open level 5.
    const int open = std::max(1, maxlevel);
    return "Level " + plainDecimal(maa) + " is locked: levels open one at a time. Finish level " + plainDecimal(open) +
           " to open level " + plainDecimal(open + 1) + ".";
}

void LevelGrid::update() {
    if (!onScreen(object())) return;
    Scene& s = scene();
    Transform* grid = transform().find("contentlevels");
    Transform* infoT = transform().find("levelgridinfo");
    Text* info = infoT ? textOn(&infoT->object()) : nullptr;
    if (!grid) return;
    const int maxlevel = prefs().getInt("maxlevel");
    const std::vector<ListedBike> all = listedBikes(s, prefs());
    const ListedBike* bike = chosenIn(all, prefs().getInt("mopo"));
    // The look only changes with the progress and the bike; the grid is left alone between.
    if (maxlevel != shownMax_ || (bike ? bike->number : -1) != shownBike_) {
        shownMax_ = maxlevel;
        shownBike_ = bike ? bike->number : -1;
        bool slowShown = false;
        for (Transform* t : grid->children()) {
            auto* level = t->object().getComponent<selecttrack>();
            auto* b = t->object().getComponent<Button>();
            if (!level || !b) continue;
            Text* number = textOn(&t->object());
            // The lock is read off the button and not worked out from `maxlevel`, so
            // `interactable` has to be up to date when this pass runs.
            const bool locked = !b->interactable;
            // A locked level is never marked slow; its faded look comes first, and it does not
            // bring up the orange hint.
            const bool slow =
                !locked && bike && !garagerules::fastEnoughFor(level->maanumero, valuesOf(*bike, prefs()));
            slowShown = slowShown || slow;
            if (auto* img = t->object().getComponent<UiImage>()) img->color = locked ? kLockedButton : kOpenButton;
            if (number) number->color = locked ? kLockedText : slow ? kSlow : kWhite;
        }
        // The hint is written only in this pass, so an answer about a locked level stays until the
        // progress or the bike changes.
        if (info && bike)
            putText(info,
                    slowShown ? "Orange: the " + bike->name + " is too slow for these. Pick one to see a bike that can."
                              : "Finish a level to open the next one.",
                    kWhite);
    }
    // A locked level cannot be pressed; a click on it still gets an answer.
    for (const Pointer& p : input().pointers()) {
        // Only the frame in which the press begins counts, so holding the pointer down does not
        // repeat the answer.
        if (!p.pressedThisFrame) continue;
        Selectable* under = gui().widgetAt(p.position);
        auto* level = under ? under->object().getComponent<selecttrack>() : nullptr;
        // Three conditions: the widget is a level, it cannot be pressed, and it lies in this grid.
        // An open level is left to its own button.
        if (level && !under->isInteractable() && under->transform().isChildOf(*grid))
            putText(info, lockedText(level->maanumero, maxlevel), kSlow);
    }
}

} // namespace game
