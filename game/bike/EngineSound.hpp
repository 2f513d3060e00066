#pragma once
// The engine's three looping layers (idle, low, high) follow the revs: the bike calls this at
// the end of each physics step once it is live.
namespace game {

class BikeControl;

// How far each bike's engine note is raised or lowered against the revs it shows.
float enginePitchFactor(int mopo);

// Where the revs stand between idle (0) and the shift-up point (1): how far the on- and
// off-throttle layers have crossfaded from their low-rev take to their high-rev one.
float engineRevShare(const BikeControl& bike);

// Pitch from the revs, then the layers' volumes eased toward idle, pulling (high) or
// shifting/falling (low), and the pitch and rev crossfade given to the low and high layers.
void updateEngineSound(BikeControl& bike);

} // namespace game
