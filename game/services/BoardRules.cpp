/*
 * Maps a board number or statistic name to a fixed table row, then uses that row to read a record
 * from the store and word it for display. The own score line gets its figure from recordToPost, so
 * the number shown and the number posted come from the same test and the same rounding. Nothing
 * here keeps state: the rules are constants, and the pointers handed out refer to that table.
 */
#include "game/services/BoardRules.hpp"

#include <cfenv>
#include <cmath>

#include "engine/store/Store.hpp"
#include "protocol/Leaderboard.hpp"

namespace game {

namespace {

// Row i must carry number i, because the lookup by number uses it directly as the index.
constexpr BoardRule Rules[] = {
    {0, "wheelie", "myrecord", true},
    {1, "distance", "endlessrecord2a", true},
    {2, "rating", "munarvo", false},
    {3, "combo", "combo", false},
};

} // namespace

const BoardRule* boardRule(int tauluon) { return tauluon >= 0 && tauluon < 4 ? &Rules[tauluon] : nullptr; }

const BoardRule* boardRule(std::string_view statistic) {
    for (const BoardRule& r : Rules)
        if (r.statistic == statistic) return &r;
    return nullptr;
}

std::int64_t roundRecord(double value) {
    // Casting NaN or an infinity to an integer is undefined, so both become 0. Otherwise 2.5 gives
    // 2 and 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::optional<std::int64_t> recordToPost(const BoardRule& rule, const engine::Store& store) {
    if (rule.floatKey) {
        float v = store.getFloat(rule.sourceKey);
        // The negated test also turns away NaN, which a plain v <= 1 would let through. Exactly
        // 1.0 is refused, while 1.2 passes and posts as 1.
        if (!(v > 1.0f)) return std::nullopt;
        return roundRecord(v);
    }
    int v = store.getInt(rule.sourceKey);
    if (v < 2) return std::nullopt;
    return v;
}

// A statistic that findBoard does not know counts as not posted.
bool clientPosts(const BoardRule& rule) {
    const net::protocol::Board* board = net::protocol::findBoard(rule.statistic);
    return board && !board->serverKept;
}

std::string thousandsKm(std::int64_t metres) {
    std::int64_t k = 0;
    // 2345 takes two rounds and leaves 345, giving "2,345Km"; 1005 gives "1,5Km".
    while (metres > 999) {
        metres -= 1000;
        ++k;
    }
    return std::to_string(k) + "," + std::to_string(metres) + "Km";
}

std::string ownScoreLine(const BoardRule& rule, const engine::Store& store) {
    std::optional<std::int64_t> v = recordToPost(rule, store);
    if (!v) return {};
    // The wheelie line splits the posted (rounded) figure, so it reads as the board's own row
    // does: 999.6 m shows 1,0Km, the 1000 that was posted, and never a negative remainder.
    if (rule.number == 0) return "My score: " + thousandsKm(*v);
    if (rule.number == 1) return "My score: " + std::to_string(*v) + "m";
    return "My score: " + std::to_string(*v);
}

std::string rowText(const BoardRule& rule, const std::string& name, std::int64_t value) {
    if (rule.number == 0) return name + ": " + thousandsKm(value);
    if (rule.number == 1) return name + ": " + std::to_string(value) + "m";
    return name + ": " + std::to_string(value);
}

} // namespace game
