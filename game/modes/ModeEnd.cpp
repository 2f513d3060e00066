/*
 * Notices that a mode ride is over and words its end window. At the start the stored coins and
 * records are copied into `before`; after that either a crash seen in update() or a call to
 * finish() leads to show(), which acts once. It has endCard() pick the mode by the behaviour found
 * in the scene, and hands title and figures to the end screen. The copy must be taken before the
 * ride pays coins or saves a record, because the coin line and the "New record!" lines are worked
 * out against it.
 */
#include "game/modes/ModeEnd.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/SurvivalWatch.hpp"
#include "game/modes/WheelieMarker.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/endlessghostlaskuri.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/timechallengetimer.hpp"
#include "game/modes/wheeliechallenge.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/world/onScreenConrols.hpp"

namespace game {

using namespace engine;

namespace {

// The result is tested for null, which is how endCard tells one mode's scene from another's.
template <class T>
T* any(Scene& s) {
    return s.findObjectOfType<T>();
}

std::string seconds(float s, const char* format) { return formatNumber(s, format) + " S."; }

// The ride's takings, as the HUD's counter rose by them.
std::string coinsLine(Store& p, const RideStart& before) {
    // The difference to the balance at the start: 120 then and 150 now gives "+30 coins". An
    // unchanged or lower balance adds no line.
    const int earned = p.getInt("coins") - before.coins;
    return earned > 0 ? "\n+" + std::to_string(earned) + " coins" : std::string();
}

EndCard blocksCard(Store& p, const challenge& c, const RideStart& before) {
    EndCard e{c.islava == 1 ? "Lava course over" : "Course over",
              "Blocks passed: " + std::to_string(c.howmany) + "\nRecord: " + std::to_string(c.record)};
    // Measured against the record from the start of the ride, as the current one may already
    // include this run. Equalling the old record is not a new one.
    if (c.howmany > before.blocksRecord) e.figures += "\nNew record!";
    e.figures += coinsLine(p, before);
    return e;
}

} // namespace

RideStart rideStart(Store& p) {
    RideStart r;
    r.coins = p.getInt("coins");
    // The key follows the level number in "maa": 0 reads "challengerecord", other numbers read
    // "lavachallengerecord".
    r.blocksRecord = p.getInt(challenge::recordKey(p.getInt("maa")));
    r.markersRecord = p.getInt("challengerecord");
    r.survivalRecord = p.getFloat("survival");
    r.distanceRecord = p.getFloat("endlessrecord2a");
    r.ghostRecord = p.getFloat("ennatystime");
    return r;
}

EndCard endCard(Scene& s, Store& p, const RideStart& before, bool finished) {
    if (auto* d = any<draglogic>(s)) {
        const float best = d->besttime1;
        // draglogic puts 666 in place of a missing best time, so only a smaller value is printed
        // as a time.
        return {"Crashed before the finish",
                "No time, no coins\n\nRecord: " + (best < 666 ? seconds(best, "#.###") : std::string("none yet"))};
    }
    // Must be asked before the plain block course: a timed scene can hold a challenge as well, and
    // would otherwise get the card without the time left.
    if (auto* t = any<timechallengetimer>(s)) {
        auto* c = any<challenge>(s);
        EndCard e{t->timer <= 0 ? "Time up!" : "Crashed against the clock",
                  "Blocks passed: " + std::to_string(c ? c->howmany : 0) +
                      "\nTime left: " + std::to_string(std::max(t->timer, 0)) + " S."};
        e.figures += coinsLine(p, before);
        return e;
    }
    if (auto* c = any<challenge>(s)) return blocksCard(p, *c, before);
    if (auto* w = any<wheeliechallenge>(s)) {
        auto* marker = w->object().getComponent<WheelieMarker>();
        const int reached = marker ? marker->bestMarkers : 0;
        // The record counts the start marker as well.
        const int record = std::max(w->challengerecord - 1, 0);
        EndCard e{"Wheelie challenge over",
                  "Points reached: " + std::to_string(reached) + "\nRecord: " + std::to_string(record) + " points"};
        // The raw counts are compared, start marker included. Asking for at least one point
        // reached keeps a touch of the start marker alone from being called a record.
        if (w->challengerecord > before.markersRecord && reached > 0) e.figures += "\nNew record!";
        e.figures += coinsLine(p, before);
        return e;
    }
    if (auto* v = any<survival>(s)) {
        auto* watch = v->object().getComponent<SurvivalWatch>();
        // The watch keeps the clock reading from the moment of the fall. Below 0 it has not seen
        // one, and the running clock is used instead.
        const float survived = watch && watch->survived >= 0 ? watch->survived : v->mytimer;
        // The larger value is shown, so the record line is never below the time just survived.
        EndCard e{"Survival over",
                  "Survived: " + seconds(survived, "0") + "\nRecord: " + seconds(std::max(v->ennatys, survived), "0")};
        if (survived > before.survivalRecord) e.figures += "\nNew record!";
        e.figures += coinsLine(p, before);
        return e;
    }
    if (auto* d = any<distanceCounter>(s)) {
        auto* ghost = any<endlessghostlaskuri>(s);
        const float record = std::max(d->record, static_cast<float>(d->passedDistance));
        EndCard e;
        // Only a finished run with a ghost in the scene is judged by time; a fall, or a finish
        // without a ghost, is judged by distance.
        if (finished && ghost) {
            // A profile that never rode here has no record yet; the ghost counts that as 98 s.
            const float old = before.ghostRecord < 1 ? 98.0f : before.ghostRecord;
            // A stored 0 is taken as 98, so a run of 95 is a new record; with 90 stored, the same
            // run is only a finish.
            const bool faster = ghost->time < old;
            e.title = faster ? "New record!" : "Finish!";
            e.figures = "Time: " + seconds(ghost->time, "0.0") + "\nRecord: " + seconds(ghost->ennatystime, "0.0");
        } else {
            e.title = "Run over";
            e.figures = "Distance: " + std::to_string(d->passedDistance) +
                        "m\nDistance record: " + std::to_string(static_cast<int>(record)) + "m";
            if (d->passedDistance > before.distanceRecord) e.figures += "\nNew record!";
        }
        e.figures += coinsLine(p, before);
        return e;
    }
    return {};
}

void ModeEnd::start() { before = rideStart(prefs()); }

void ModeEnd::update() {
    if (shown) return;
    // Looked up each frame, so a bike that is missing or comes later is no error; until it is
    // there the ride simply goes on.
    SceneObject* o = scene().find("mopo");
    auto* b = o ? o->getComponent<BikeControl>() : nullptr;
    if (b && b->live.crash) show(false);
}

// Does nothing once the window has been dealt with, so reaching the finish after a fall cannot
// replace the card.
void ModeEnd::finish() {
    if (!shown) show(true);
}

void ModeEnd::show(bool finished) {
    // Set ahead of the early return below, so the watch also stops when the drag race keeps its
    // own window.
    shown = true;
    // The drag race's finish and false start put up their own window.
    if (auto* d = any<draglogic>(scene()); d && (d->itsemaalissa == 1 || d->falseStart)) return;
    // The road panel of the endless run would lie over the window.
    if (auto* panel = any<onScreenConrols>(scene())) panel->shown = false;
    EndCard e = endCard(scene(), prefs(), before, finished);
    if (!e.title.empty()) showEndScreen(scene(), e.title, e.figures);
}

} // namespace game
