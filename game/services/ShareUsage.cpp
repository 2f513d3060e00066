/*
 * Ties a toggle to the stored sharing choice: start() copies the store to the toggle, and
 * changed() copies the toggle to the store, the live settings and the analytics service.
 */
#include "game/services/ShareUsage.hpp"

#include "engine/services/Analytics.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"

namespace game {

using namespace engine;

void ShareUsage::start() {
    // Set without notifying, so that showing the stored choice does not count as a change by the
    // player.
    if (auto* t = object().getComponent<Toggle>()) t->setIsOnWithoutNotify(prefs().getInt(Key) == 1);
}

void ShareUsage::changed() {
    auto* t = object().getComponent<Toggle>();
    if (!t) return;
    const bool on = t->isOn();
    prefs().setInt(Key, on ? 1 : 0);
    if (Services* s = context().services) {
        s->settings.shareUsageData = on;
        // The settings are updated even when no analytics service exists.
        if (s->analytics) s->analytics->setSharing(on);
    }
}

const MessageTable* ShareUsage::messages() const {
    static const MessageTable t = Messages<ShareUsage>().on("changed", &ShareUsage::changed).table;
    return &t;
}

} // namespace game
