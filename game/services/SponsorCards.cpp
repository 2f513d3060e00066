/*
 * Ties a toggle to the stored answer about sponsor cards: start() shows it, and changed() saves
 * the new state and passes it to the ad service.
 */
#include "game/services/SponsorCards.hpp"

#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"

namespace game {

using namespace engine;

void SponsorCards::start() {
    // Set without notifying; otherwise merely opening the settings could record an answer the
    // player never gave.
    if (auto* t = object().getComponent<Toggle>()) t->setIsOnWithoutNotify(prefs().getInt(Key) == 1);
}

void SponsorCards::changed() {
    auto* t = object().getComponent<Toggle>();
    if (!t) return;
    const bool on = t->isOn();
    prefs().setInt(Key, on ? 1 : 0);
    // Without an ad service the answer is still kept in the store.
    if (AdService* a = adsOf(context())) a->settings.cards = on ? CardConsent::Yes : CardConsent::No;
}

const MessageTable* SponsorCards::messages() const {
    static const MessageTable t = Messages<SponsorCards>().on("changed", &SponsorCards::changed).table;
    return &t;
}

} // namespace game
