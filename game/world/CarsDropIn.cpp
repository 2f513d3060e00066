/*
 * Answers the "hitnow" message by running the inherited one-time drop with its own path, place and
 * name.
 */
#include "game/world/CarsDropIn.hpp"

namespace game {

using namespace engine;

void tunneliin::hitnow() { dropIn(autot, "carplace", "cars"); }

// hitnow is not virtual, so this table has to bind this class's own version; the base table would
// drop the pigs.
const MessageTable* tunneliin::messages() const {
    static const MessageTable table = Messages<tunneliin>().on("hitnow", &tunneliin::hitnow).table;
    return &table;
}

} // namespace game
