#pragma once
// Usage events the game sends in batches, with or without an account: kept as they came once
// their names, times and parameters are known to be harmless to store and to read back.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.hpp"

namespace server {

class Limits;

class UsageEvents {
public:
    static constexpr std::size_t MaxTimeBytes = 40;
    static constexpr std::size_t MaxParameters = 16;

    UsageEvents(Database& db, Limits& limits) : db_(db), limits_(limits) {}

    // One event, checked; `parameters` is its JSON object as sent, or null when it sent none.
    static Event checked(std::string name, std::string time, const nlohmann::json* parameters);
    // Stores a batch of checked events, counted against the address it came from.
    std::size_t record(std::optional<std::int64_t> account, const std::vector<Event>& events,
                       const std::string& address);

private:
    Database& db_;
    Limits& limits_;
};

} // namespace server
