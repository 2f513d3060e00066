/*
 * Checks what clients post to the boards, stores it and reads pages back. Posting takes two steps:
 * checkedPost turns each statistic into a name and value pair, and post stores the collected pairs
 * without checking them again, so callers must not skip the first step.
 */
#include "server/domain/Boards.hpp"

#include "server/domain/Limits.hpp"

namespace server {

namespace protocol = net::protocol;

// The reference is to the protocol's own board entry, not a copy. The caller picks the refusal's
// kind because the same unknown name is Invalid in a post's body but Unknown in a read.
const protocol::Board& findBoard(const std::string& statistic, Refusal::Kind unknownAs) {
    const protocol::Board* board = protocol::findBoard(statistic);
    // Only the start of a name goes back: the caller sent it, and it may be as long as a body.
    if (!board) throw Refusal{unknownAs, "unknown_board", "no board named '" + statistic.substr(0, 32) + "'"};
    return *board;
}

std::int64_t checkedValue(const protocol::Board& board, const std::string& statistic, PostedValue value) {
    // The shape is settled before the number is looked at, since only a Whole value carries one
    // worth testing against the board's own rules.
    if (value.shape == PostedValue::Shape::NotWhole)
        throw Refusal{Refusal::Kind::Invalid, "bad_value", "the value of '" + statistic + "' must be a whole number"};
    if (value.shape == PostedValue::Shape::OutOfRange)
        throw Refusal{Refusal::Kind::Invalid, "bad_value", "the value of '" + statistic + "' is out of range"};
    if (std::string why = protocol::valueProblem(board, value.value); !why.empty())
        throw Refusal{Refusal::Kind::Invalid, "bad_value", why};
    return value.value;
}

std::pair<std::string, std::int64_t> Boards::checkedPost(const std::string& statistic, PostedValue value) const {
    const protocol::Board& board = findBoard(statistic, Refusal::Kind::Invalid);
    // Tested before the value, so a post to such a board is Forbidden whatever number it carries.
    if (board.serverKept)
        throw Refusal{Refusal::Kind::Forbidden, "server_kept",
                      "the '" + statistic +
                          "' board is kept by the race server from the races it ranks; it cannot be posted"};
    return {statistic, checkedValue(board, statistic, value)};
}

std::size_t Boards::post(const AccountRecord& account, const StatisticValues& values) {
    // One charge covers the whole list: three values cost one update and answer 3, and an empty
    // list costs one as well.
    Charge charge = limits_.chargeUpdate(account.id);
    charge.storeCall([&] { db_.updateStatistics(account.id, values); });
    return values.size();
}

BoardPage Boards::read(const std::string& statistic, int start, int max) {
    // Called only for its refusal of unknown names; the board it returns is not needed. start and
    // max go to the database as given.
    findBoard(statistic, Refusal::Kind::Unknown);
    return db_.readBoard(statistic, start, max);
}

} // namespace server
