#pragma once
// Tests set a ride up in the middle of a stunt, a drift or a gear: the controller's own state,
// which the game only reads, is writable here for them.
#include "game/bike/BikeControl.hpp"

namespace game {

struct BikeControlTestAccess {
    static BikeDrive& drive(BikeControl& b) { return b.drive_; }
    static BikeStunts& stunts(BikeControl& b) { return b.stunts_; }
    static BikeBody& body(BikeControl& b) { return b.body_; }
    static BikeSceneRefs& found(BikeControl& b) { return b.found_; }
};

} // namespace game

inline game::BikeDrive& writableDrive(game::BikeControl& b) { return game::BikeControlTestAccess::drive(b); }
inline game::BikeStunts& writableStunts(game::BikeControl& b) { return game::BikeControlTestAccess::stunts(b); }
inline game::BikeBody& writableBody(game::BikeControl& b) { return game::BikeControlTestAccess::body(b); }
inline game::BikeSceneRefs& writableFound(game::BikeControl& b) { return game::BikeControlTestAccess::found(b); }
