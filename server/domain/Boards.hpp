#pragma once
// The boards: which statistics a client may post, the values each takes, and the pages read
// from them. Rating points are the race server's own figure and never taken from a client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Leaderboard.hpp"
#include "server/Database.hpp"
#include "server/domain/Refusal.hpp"

namespace server {

class Limits;

// A value as the request gave it: a whole number, something that is not one, or a whole number
// past what the store holds at all.
struct PostedValue {
    enum class Shape { Whole, NotWhole, OutOfRange };
    Shape shape = Shape::NotWhole;
    std::int64_t value = 0;
};

using StatisticValues = std::vector<std::pair<std::string, std::int64_t>>;

// The board named `statistic`; a name that is none is refused as `unknownAs` (a post names a
// board in its body, a read or a record in its path).
const net::protocol::Board& findBoard(const std::string& statistic, Refusal::Kind unknownAs);
// The value a board takes from `value`, or a bad_value saying why not.
std::int64_t checkedValue(const net::protocol::Board& board, const std::string& statistic, PostedValue value);

class Boards {
public:
    static constexpr int FurthestStart = 1'000'000; // the deepest position a read starts from
    static constexpr int DefaultRows = 50;

    Boards(Database& db, Limits& limits) : db_(db), limits_(limits) {}

    // One statistic of a post, checked: a board a client may post to and a value it takes.
    std::pair<std::string, std::int64_t> checkedPost(const std::string& statistic, PostedValue value) const;
    // Stores checked values in one update of the account's allowance; answers how many.
    std::size_t post(const AccountRecord& account, const StatisticValues& values);
    BoardPage read(const std::string& statistic, int start, int max);

private:
    Database& db_;
    Limits& limits_;
};

} // namespace server
