#pragma once
// Choosing a ride from the command line (or the first start) the way the garage would: the
// level and bike go into the store with the bike's base values, then the level's ride scene loads.
#include "apps/wheelie/Cli.hpp"

namespace engine {
class Store;
}

namespace wheelie {

// Stores "maa", "mopo" and the bike's base values "arvospeed" … "arvobraking" for the ride the
// options name; with neither --level nor --bike, a store without a level starts at level 1 and a
// bike without base values gets those of its template. Returns the ride scene to load.
int prepareRide(engine::Store& prefs, const CliOptions& options);

} // namespace wheelie
