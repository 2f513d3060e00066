#include "apps/wheelie/RideSetup.hpp"

#include "content/bikemodels/Bikes.hpp"
#include "engine/store/Store.hpp"
#include "game/progress/restart.hpp"

namespace wheelie {

int prepareRide(engine::Store& p, const CliOptions& o) {
    if (o.level >= 0) p.setInt("maa", static_cast<int>(o.level));
    else if (!p.hasKey("maa")) p.setInt("maa", 1);
    if (o.bike >= 0) p.setInt("mopo", static_cast<int>(o.bike));
    int bike = p.getInt("mopo");
    // The garage stores these for the bike on show; a ride named here gets its bike's own values
    // through the same store function the garage uses.
    if (o.bike >= 0 || !p.hasKey("arvospeed")) content::storeBaseValues(p, bike >= 0 && bike <= 13 ? bike : 0);
    return game::restart::sceneForLevel(p.getInt("maa"));
}

} // namespace wheelie
