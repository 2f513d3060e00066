/*
 * Checks usage events one at a time and stores them in batches. checked needs no object and builds
 * an Event from raw request fields or throws bad_event; record then takes the finished events,
 * counts the batch against its address and stores it. record does not repeat the checks, so its
 * events must come from checked.
 */
#include "server/domain/UsageEvents.hpp"

#include <nlohmann/json.hpp>

#include "protocol/Leaderboard.hpp"
#include "server/domain/Limits.hpp"
#include "server/domain/Refusal.hpp"

namespace server {

namespace protocol = net::protocol;

namespace {

Refusal badEvent(std::string message) { return Refusal{Refusal::Kind::Invalid, "bad_event", std::move(message)}; }

} // namespace

Event UsageEvents::checked(std::string name, std::string time, const nlohmann::json* parameters) {
    bool goodName = !name.empty() && name.size() <= protocol::MaxEventNameBytes;
    // Only ASCII lower case, digits and underscore pass, so "Level_Up" is refused for its
    // capitals. The flag is never set back to true, so one bad character decides it.
    for (char c : name) goodName = goodName && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!goodName) throw badEvent("event names are 1 to 64 of a-z, 0-9 and _");
    // Only the length is tested; the text is not parsed as a time.
    if (time.size() > MaxTimeBytes) throw badEvent("event time is too long");
    Event event{std::move(name), std::move(time), "{}"};
    if (parameters) {
        // Values must be flat: fractions, booleans, nulls and nested objects or arrays are
        // refused, so a parameter of 1.5 fails the whole event. Without parameters the event keeps
        // "{}".
        if (!parameters->is_object() || parameters->size() > MaxParameters)
            throw badEvent("parameters must be an object of at most 16 values");
        for (auto& [key, value] : parameters->items())
            if (key.size() > protocol::MaxEventNameBytes ||
                !(value.is_string() || value.is_number_integer() || value.is_number_unsigned()))
                throw badEvent("parameter values are texts or whole numbers");
        event.parameters = parameters->dump();
    }
    return event;
}

std::size_t UsageEvents::record(std::optional<std::int64_t> account, const std::vector<Event>& events,
                                const std::string& address) {
    // Counted per batch, not per event: 30 events take one from the allowance and answer 30. A
    // refusal throws here, before anything is stored.
    limits_.admitEventBatch(address);
    db_.addEvents(account, events);
    return events.size();
}

} // namespace server
