// The motorbike modes' own figures for the report, read off the mode behaviours in the scene.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "apps/wheelie/ModeReport.hpp"
#include "apps/wheelie/RideReport.hpp"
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
double thousandths(double v) { return RideReport::rounded(v, 1000); }

} // namespace

void addModeFigures(RideReport& r, engine::Scene& s) {
    if (auto* d = first<game::draglogic>(s)) {
        // Nothing measured is null: a jump start has no reaction, an unfinished run no time.
        r.set("reaction_time", d->liikkuuko == 2 ? nlohmann::json(thousandths(d->myreaction)) : nlohmann::json());
        r.set("run_time", d->itsemaalissa == 1 ? nlohmann::json(thousandths(d->mylaptime)) : nlohmann::json());
        r.set("false_start", static_cast<bool>(d->falseStart));
    }
    if (auto* c = first<game::challenge>(s)) r.set("blocks", c->howmany);
    if (auto* t = first<game::timechallengetimer>(s)) r.set("time_left", t->timer);
    if (auto* w = first<game::WheelieMarker>(s)) r.set("markers", w->bestMarkers);
    if (auto* v = first<game::survival>(s)) {
        // The clock runs on after a fall; the ride's figure is the time until it.
        auto* watch = v->object().getComponent<game::SurvivalWatch>();
        r.set("survival_time", thousandths(watch && watch->survived >= 0 ? watch->survived : v->mytimer));
    }
    if (auto* d = first<game::distanceCounter>(s)) {
        r.set("endless_distance", d->passedDistance);
        // What the ride leaves as the record: the check runs as the scene closes, after this line.
        r.set("endless_record", thousandths(std::max(d->record, static_cast<float>(d->passedDistance))));
    }
    if (auto* g = first<game::endlessghostlaskuri>(s)) {
        r.set("ghost_record_time", thousandths(g->ennatystime));
        r.set("ghost_samples", g->laskurii);
        r.set("ghost_path", g->ennatyspaikat.size());
    }
    if (auto* rg = first<game::roadGenerate>(s)) {
        r.set("road_tiles", rg->tilesPlaced());
        r.set("traffic_vehicles", rg->vehiclesPlaced());
    }
}

} // namespace wheelie
