#pragma once
// The four ranking boards: which record each posts, when, and how its lines read. Shared by
// `rankingoma` in the garage and the `wheelie board` tool, so both say the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Store;
}

namespace game {

struct BoardRule {
    int number;                 // tauluon
    std::string_view statistic; // the backend's name for it
    std::string_view sourceKey; // the progress key it posts
    bool floatKey;              // the key holds a float (metres), else an int
};

// nullptr for a number outside 0..3.
const BoardRule* boardRule(int tauluon);
const BoardRule* boardRule(std::string_view statistic);

// Nearest whole number, halves to the even neighbour.
std::int64_t roundRecord(double value);

// The value to post from the store, or nothing when the record does not pass the board's test
// (more than 1 metre; at least 2 for rating and combo).
std::optional<std::int64_t> recordToPost(const BoardRule& rule, const engine::Store& store);

// False for a board only the room server writes ("rating"): the game reads it and posts nothing.
bool clientPosts(const BoardRule& rule);

// "1,234Km": whole thousands of metres, a comma and the rest with no leading zeros.
std::string thousandsKm(std::int64_t metres);

// "My score: ..." for the own record; empty when it does not pass the test.
std::string ownScoreLine(const BoardRule& rule, const engine::Store& store);
// After a row whose value the server verified from the ride's recording.
inline constexpr const char* verifiedMark = " (verified)";
// After a row whose recording reached its value under a scripted plan: no player rode it.
inline constexpr const char* autopilotMark = " (autopilot)";
// The name a row shows: with the account's tag when another account goes by the same name.
inline std::string shownName(const std::string& name, const std::string& tag) {
    return tag.empty() ? name : name + " " + tag;
}

// name + ": " + the board's value text.
std::string rowText(const BoardRule& rule, const std::string& name, std::int64_t value);

} // namespace game
