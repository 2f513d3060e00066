/*
 * Remembers the click in the preferences: clicking moves the hint far off and stores the flag, and
 * a later start that reads the flag moves it there at once.
 */
#include "game/world/OneTimeHint.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void move::start() {
    if (prefs().getInt("showed") == 1) transform().setLocalPosition({9999, 9999, 0});
}

void move::clickme() {
    transform().setLocalPosition({9999, 9999, 0});
    showed = 1;
    prefs().setInt("showed", 1);
}

const MessageTable* move::messages() const {
    static const MessageTable table = Messages<move>().on("clickme", &move::clickme).table;
    return &table;
}

} // namespace game
