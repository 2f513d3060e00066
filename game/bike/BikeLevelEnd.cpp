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
#include "game/progress/EndScreen.hpp"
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
    if (engine::SceneObject* o = found_.bikespawn.get()) spawn = o->getComponent<game::bikespawn>();
    const size_t entry = static_cast<size_t>(level.maa - 1);
    if (spawn && entry < spawn->haasterataajat.size()) {
        level.haastetimer = static_cast<float>(spawn->haasterataajat[entry]);
        return;
    }
    level.haastetimer = kUntimedSeconds;
    log().warningOnce("haasterataajat", "No time limit for level " + std::to_string(level.maa) +
                                            " in the ride start's "
                                            "table; the ride gets " +
                                            std::to_string(static_cast<int>(kUntimedSeconds)) + " s.");
}

void BikeControl::clearRiderDrift() {
    engine::SceneObject* p = found_.playerr.get();
    if (!p) p = scene().find("Player");
    if (!p) return;
    if (auto* rider = p->getComponent<BikeAnimation>()) rider->drifting = 0;
}

bool BikeControl::tutorialUp() const {
    const engine::SceneObject* place = tutorialPlace_.get();
    if (!place) return false;
    for (const engine::Transform* c : place->transform().children())
        if (c->object().activeInHierarchy() && !c->object().destroyed()) return true;
    return false;
}

void BikeControl::levelTargets() {
    if (level.maa < 1 || level.maa > 999) return;

    const LevelTarget target = level.maa <= 100 ? levelTarget(level.maa) : LevelTarget{};
    RideTotals r;
    r.roundwheelie = stunts_.roundwheelie;
    r.roundendo = stunts_.roundendo;
    r.rounddrifting = stunts_.rounddrifting;
    r.roundcoins = stunts_.roundcoins;
    r.roundtrick = stunts_.roundtrick;
    r.howmanytrick = score.howmanytrick;
    r.speed = drive_.speed;
    r.Wheelie = drive_.Wheelie;
    r.Endo = drive_.Endo;
    r.randomstunt = stunts_.randomstunt;
    r.mytime4 = stunts_.mytime4;
    // What the line shows: the totals with the stunt under way counted in, so a player sees the
    // metres grow while riding them rather than only once the wheel comes down.
    RideTotals live = r;
    if (stunts_.eturengasoliylhaal == 1) live.roundwheelie += stunts_.mytime;
    if (stunts_.takaengasoliylhaal == 1) live.roundendo += stunts_.mytime2;
    if (stunts_.suttas == 1) live.rounddrifting += stunts_.suttauslaskuri2;

    if (level.levelClock) {
        if (level.haastetimer < 1) {
            // Out of time in the middle of a stunt that already reaches the target: that is a win,
            // not a fall. The stunt itself still pays when it ends, as any other.
            if (!stunts_.levelComplete && target.kind != TargetKind::None && targetMet(target, live)) voittiradan();
            crashRider();
        }
        hud_.showTimeLeft(level.haastetimer);
    } else {
        hud_.hideTimeLeft();
    }

    if (level.maa > 100) return;
    // The level is part of the key: a mode may change it in the middle of the ride.
    const long long key = progressKey(target, live) * 128 + level.maa;
    hud_.showTarget(target, live, key);
    if (targetMet(target, r)) voittiradan();
}

void BikeControl::voittiradan() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (live.ready != 1) return;
    live.ready = 0;
    stunts_.levelComplete = true;

    engine::Store& store = prefs();
    const int gained = engine::mulSaturating(engine::mulSaturating(level.maa, level.expkerroin), 3);
    store.setInt("exp", engine::addSaturating(store.getInt("exp"), gained));

    // The coins were paid during the ride; the window only reports them.
    showEndScreen(scene(), "Level complete!",
                  "+" + std::to_string(gained) + " exp\n+ " + std::to_string(stunts_.roundcoins) + " coins");

    if (level.maa >= store.getInt("maxlevel")) {
        if (level.maa >= 100) {
            hud_.setMenuText("menurestarttext", "Restart");
            return;
        }
        store.setInt("maxlevel", level.maa + 1);
    }
    if (level.maa < 100) {
        store.setInt("maa", level.maa + 1);
        hud_.setMenuText("menurestarttext", "Next level");
    } else {
        hud_.setMenuText("menurestarttext", "Restart");
    }
}

} // namespace game
