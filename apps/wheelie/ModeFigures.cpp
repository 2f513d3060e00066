// The motorbike modes' own figures for the report, read off the mode behaviours in the scene.
#include <cstdio>

#include "apps/wheelie/Modes.hpp"
#include "content/modes/ModeParts.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/draglogic.hpp"
#include "game/modes/survival.hpp"

namespace wheelie {

namespace {

namespace m = content::modes;

template <class T>
T* first(engine::Scene& s) {
    return s.findObjectOfType<T>();
}

std::string number(const char* key, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, ", \"%s\": %.3f", key, v);
    return buf;
}

} // namespace

std::string modeFigures(engine::Scene& s) {
    std::string out;
    if (auto* d = first<game::draglogic>(s)) {
        // Nothing measured is null: a jump start has no reaction, an unfinished run no time.
        out += d->liikkuuko == 2 ? number("reaction_time", d->myreaction) : ", \"reaction_time\": null";
        out += d->itsemaalissa == 1 ? number("run_time", d->mylaptime) : ", \"run_time\": null";
    }
    if (auto* c = first<game::challenge>(s)) out += ", \"blocks\": " + std::to_string(c->howmany);
    if (auto* w = first<m::wheeliemarker>(s)) out += ", \"markers\": " + std::to_string(w->bestMarkers);
    if (auto* v = first<game::survival>(s)) {
        // The clock runs on after a fall; the ride's figure is the time until it.
        auto* watch = v->object().getComponent<m::survivalwatch>();
        out += number("survival_time", watch && watch->survived >= 0 ? watch->survived : v->mytimer);
    }
    return out;
}

} // namespace wheelie
