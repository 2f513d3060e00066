/*
 * Gathers one ride mode's figures into a JSON object and merges it into the report after the mode
 * name. The mode's row picks one of three helpers: the bicycle one reads the prefs, the pilot and
 * the clock, the others look up named objects in the current scene. A missing object gives a
 * placeholder value, so the keys stay the same. The ride's scene must still be loaded when this
 * runs.
 */
#include "apps/wheelie/ModeReport.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "apps/wheelie/BicyclePilot.hpp"
#include "apps/wheelie/Modes.hpp"
#include "apps/wheelie/RideReport.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/modes/dailyevent.hpp"
#include "game/modes/trainingmode.hpp"
#include "game/progress/EndScreen.hpp"

namespace wheelie {

namespace {

// The fields of each mode come in the order of their names, as the report has always had them.
using Fields = nlohmann::json;

Fields bicycleFields(engine::Runtime& rt, const BicyclePilot* bp, int hiddenBefore) {
    engine::Store& p = rt.prefs();
    Fields j = Fields::object();
    j["distance_m"] = std::round((bp ? bp->distance : 0.0f) * 10) / 10;
    j["wheelie_record_m"] = std::round(p.getFloat("myrecord") * 10) / 10;
    // The store holds a running total, so 7 stored with 5 before the ride gives 2.
    j["hidden_found"] = p.getInt("howmanyhiddenfound") - hiddenBefore;
    j["hidden_total"] = p.getInt("howmanyhiddenfound");
    j["stunt_pushes"] = bp ? bp->stunts : 0;
    j["game_over"] = rt.time().timeScale == 0;
    return j;
}

Fields dailyFields(engine::Scene& s) {
    Fields j = Fields::object();
    engine::SceneObject* event = s.find("dailyevent");
    auto* d = event ? event->getComponent<game::dailyevent>() : nullptr;
    // Looked up apart from the event, so the result text is reported even when the event component
    // is absent.
    engine::SceneObject* taskText = s.find("dailytasktext");
    auto* t = taskText ? taskText->getComponent<engine::Text>() : nullptr;
    j["daily_running"] = d != nullptr;
    j["daily_variant"] = d ? d->random : -1;
    j["daily_time_left"] = d ? std::round(d->mytime * 10) / 10 : 0.0;
    j["daily_result"] = t ? t->text : std::string();
    j["daily_done"] = t && t->text == "Daily event done!";
    return j;
}

Fields trainingFields(engine::Scene& s) {
    Fields j = Fields::object();
    engine::SceneObject* o = s.find("trainingmode");
    auto* tm = o ? o->getComponent<game::trainingmode>() : nullptr;
    j["training_target"] = tm ? game::trainingmode::targetText(tm->targettricknumber) : "";
    j["training_streak"] = tm ? tm->howmanytrick : 0;
    return j;
}

} // namespace

void addModeReport(RideReport& report, engine::Runtime& rt, const ModeDef& mode, const BicyclePilot* bp,
                   int hiddenBefore) {
    report.set("mode", mode.name);
    // The bicycle flag is tested first, and any other mode not named "daily" gets the training
    // fields. The std::string makes == compare characters, not pointers.
    Fields j = mode.bicycle                        ? bicycleFields(rt, bp, hiddenBefore)
               : std::string(mode.name) == "daily" ? dailyFields(rt.scene())
                                                   : trainingFields(rt.scene());
    // What the end window of the ride says, once it is up.
    if (!game::endScreenTitle(rt.scene()).empty()) {
        engine::SceneObject* f = rt.scene().find("menuinfoa");
        auto* t = f ? f->getComponent<engine::Text>() : nullptr;
        j["end_figures"] = t ? t->text : std::string();
    } else {
        // Null means no end window; an empty string means one is up but its text was not found.
        j["end_figures"] = nullptr;
    }
    report.merge(j);
}

} // namespace wheelie
