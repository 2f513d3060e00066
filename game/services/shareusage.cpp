/*
 * Keeps the toggle, the stored choice and the running services in step: start() copies the store
 * to the toggle, and changed() copies the toggle to the rest.
 */
#include "game/services/shareusage.hpp"

#include "engine/services/Analytics.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"

namespace game {

using namespace engine;

void shareusage::start() {
    // Set without notifying, so that showing the stored choice does not count as a change by the
    // player.
    if (auto* t = object().getComponent<Toggle>()) t->setIsOnWithoutNotify(prefs().getInt(Key) == 1);
}

void shareusage::changed() {
    auto* t = object().getComponent<Toggle>();
    if (!t) return;
    const bool on = t->isOn();
    prefs().setInt(Key, on ? 1 : 0);
    if (Services* s = context().services) {
        // Updated even when there is no analytics object.
        s->settings.shareUsageData = on;
        if (s->analytics) s->analytics->setSharing(on);
    }
}

const MessageTable* shareusage::messages() const {
    static const MessageTable t = Messages<shareusage>().on("changed", &shareusage::changed).table;
    return &t;
}

} // namespace game
