// The level's end: the time limit, the target line and its check each frame, and the win, which
// awards experience, unlocks the next level and brings up the level-complete menu.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/LevelTargets.hpp"
#include "game/progress/bikespawn.hpp"

namespace game {

namespace {

// What a level without a time table entry gets: the other modes' limit, long enough that the
// clock never ends a ride the scene forgot to time.
constexpr float kUntimedSeconds = 900;

long long wholeKey(float v) { return std::lround(std::nearbyint(v)); }

// What the target line shows of the ride, so the line is rebuilt only when that changes.
long long progressKey(const LevelTarget& t, const RideTotals& r) {
    switch (t.kind) {
    case TargetKind::Wheelie: return wholeKey(r.roundwheelie);
    case TargetKind::Endo: return wholeKey(r.roundendo);
    case TargetKind::Drift: return wholeKey(r.rounddrifting);
    case TargetKind::Points: return r.roundcoins;
    case TargetKind::Combo: return r.howmanytrick;
    case TargetKind::SimpleTrick: return r.roundtrick;
    default: return 0;
    }
}

} // namespace

void BikeControl::levelTimeLimit() {
    const game::bikespawn* spawn = nullptr;
    if (engine::SceneObject* o = bikespawn.get()) spawn = o->getComponent<game::bikespawn>();
    const size_t entry = static_cast<size_t>(maa - 1);
    if (spawn && entry < spawn->haasterataajat.size()) {
        haastetimer = static_cast<float>(spawn->haasterataajat[entry]);
        return;
    }
    haastetimer = kUntimedSeconds;
    log().warningOnce("haasterataajat", "No time limit for level " + std::to_string(maa) +
                                            " in the ride start's "
                                            "table; the ride gets " +
                                            std::to_string(static_cast<int>(kUntimedSeconds)) + " s.");
}

void BikeControl::clearRiderDrift() {
    engine::SceneObject* p = playerr.get();
    if (!p) p = scene().find("Player");
    if (!p) return;
    if (auto* rider = p->getComponent<BikeAnimation>()) rider->drifting = 0;
}

void BikeControl::levelTargets() {
    if (maa < 1 || maa > 999) return;

    if (haastetimer < 1) crashRider();

    hud_.showTimeLeft(haastetimer);

    if (maa > 100) return;
    const LevelTarget target = levelTarget(maa);
    RideTotals r;
    r.roundwheelie = roundwheelie;
    r.roundendo = roundendo;
    r.rounddrifting = rounddrifting;
    r.roundcoins = roundcoins;
    r.roundtrick = roundtrick;
    r.howmanytrick = howmanytrick;
    r.speed = speed;
    r.Wheelie = Wheelie;
    r.Endo = Endo;
    r.randomstunt = randomstunt;
    r.mytime4 = mytime4;

    // The level is part of the key: a mode may change it in the middle of the ride.
    const long long key = progressKey(target, r) * 128 + maa;
    hud_.showTarget(target, r, key);
    if (targetMet(target, r)) voittiradan();
}

void BikeControl::voittiradan() {
    if (ready != 1) return;
    ready = 0;
    levelComplete = true;

    engine::Scene& sc = scene();
    engine::SceneObject* menu = sc.find("gamemenu");
    if (menu) {
        if (engine::Transform* crashPanel = menu->transform().getChild(0)) {
            engine::Vector3 p = crashPanel->localPosition();
            crashPanel->setLocalPosition({9990, p.y, p.z});
        }
        if (engine::Transform* winPanel = menu->transform().getChild(1)) winPanel->setLocalPosition({0, 0, 0});
    }

    engine::Store& store = prefs();
    const int gained = engine::mulSaturating(engine::mulSaturating(maa, expkerroin), 3);
    store.setInt("exp", engine::addSaturating(store.getInt("exp"), gained));

    // The coins were paid during the ride; the menu only reports them.
    hud_.setMenuText("menuinfoa", "Level complete!\n\n+" + std::to_string(gained) + " exp\n+ " +
                                      std::to_string(roundcoins) + " coins");
    if (menu) menu->transform().setLocalPosition({0, 0, 0});

    if (maa >= store.getInt("maxlevel")) {
        if (maa >= 100) {
            hud_.setMenuText("menurestarttext", "Restart");
            return;
        }
        store.setInt("maxlevel", maa + 1);
    }
    if (maa < 100) {
        store.setInt("maa", maa + 1);
        hud_.setMenuText("menurestarttext", "Next level");
    } else {
        hud_.setMenuText("menurestarttext", "Restart");
    }
}

} // namespace game
