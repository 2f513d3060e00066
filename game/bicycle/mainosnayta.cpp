/*
 * Answers the game-over message with an advertisement, but only when the service says one is
 * loaded.
 */
#include "game/bicycle/mainosnayta.hpp"

namespace game {

void mainosnayta::GameOver() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

const engine::MessageTable* mainosnayta::messages() const {
    static const engine::MessageTable t = engine::Messages<mainosnayta>().on("GameOver", &mainosnayta::GameOver).table;
    return &t;
}

} // namespace game
