// The motorbike modes' own figures for the report, read off the mode behaviours in the scene.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "apps/wheelie/Modes.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/SurvivalWatch.hpp"
#include "game/modes/WheelieMarker.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/endlessghostlaskuri.hpp"
#include "game/modes/survival.hpp"
#include "game/modes/timechallengetimer.hpp"
#include "game/world/roadGenerate.hpp"

namespace wheelie {

namespace {

template <class T>
T* first(engine::Scene& s) {
    return s.findObjectOfType<T>();
}

// To the thousandth; a figure that is not finite is null, as JSON has no number for it.
std::string number(const char* key, double v) {
    return std::string(", \"") + key +
           "\": " + nlohmann::json(std::isfinite(v) ? std::round(v * 1000) / 1000 : v).dump();
}

} // namespace

std::string modeFigures(engine::Scene& s) {
    std::string out;
    if (auto* d = first<game::draglogic>(s)) {
        // Nothing measured is null: a jump start has no reaction, an unfinished run no time.
        out += d->liikkuuko == 2 ? number("reaction_time", d->myreaction) : ", \"reaction_time\": null";
        out += d->itsemaalissa == 1 ? number("run_time", d->mylaptime) : ", \"run_time\": null";
        out += d->falseStart ? ", \"false_start\": true" : ", \"false_start\": false";
    }
    if (auto* c = first<game::challenge>(s)) out += ", \"blocks\": " + std::to_string(c->howmany);
    if (auto* t = first<game::timechallengetimer>(s)) out += ", \"time_left\": " + std::to_string(t->timer);
    if (auto* w = first<game::wheeliemarker>(s)) out += ", \"markers\": " + std::to_string(w->bestMarkers);
    if (auto* v = first<game::survival>(s)) {
        // The clock runs on after a fall; the ride's figure is the time until it.
        auto* watch = v->object().getComponent<game::survivalwatch>();
        out += number("survival_time", watch && watch->survived >= 0 ? watch->survived : v->mytimer);
    }
    if (auto* d = first<game::distanceCounter>(s)) {
        out += ", \"endless_distance\": " + std::to_string(d->passedDistance);
        // What the ride leaves as the record: the check runs as the scene closes, after this line.
        out += number("endless_record", std::max(d->record, static_cast<float>(d->passedDistance)));
    }
    if (auto* g = first<game::endlessghostlaskuri>(s)) {
        out += number("ghost_record_time", g->ennatystime);
        out += ", \"ghost_samples\": " + std::to_string(g->laskurii) +
               ", \"ghost_path\": " + std::to_string(g->ennatyspaikat.size());
    }
    if (auto* r = first<game::roadGenerate>(s))
        out += ", \"road_tiles\": " + std::to_string(r->tilesPlaced()) +
               ", \"traffic_vehicles\": " + std::to_string(r->vehiclesPlaced());
    return out;
}

} // namespace wheelie
