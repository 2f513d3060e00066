/*
 * Turns an online race's rider list into the own outcome and its texts, and maps the chosen track
 * to room names and scene numbers. resultCheck does the reckoning, while endTitle and endFigures
 * only format the RaceOutcome it returns. Nothing is kept between calls.
 */
#include "game/race/RaceResults.hpp"

#include "protocol/Room.hpp"

namespace game::race {

namespace rp = net::protocol::room;

// Scores are negative times, so the greater one is faster: own -61000 against -58500 gives place 1
// + 1 = 2, and equal times share a place. A 0 becomes AbsentScore, which must stay below every
// real score for this count to hold. Only the first four rows get a slot; a later rider is listed
// in the text but gets no place or points.
RaceOutcome resultCheck(const std::vector<RaceRow>& players, const std::string& localName, int localIndex,
                        int started) {
    RaceOutcome o;
    o.started = started < 0 ? static_cast<int>(players.size()) : started;
    for (int& a : o.aikaa) a = rp::AbsentScore;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const RaceRow& p = players[i];
        if (i < 4) o.aikaa[i] = p.score == 0 ? rp::AbsentScore : p.score;
        if (p.name == localName) o.munnumero = static_cast<int>(i);
        o.menutext += p.name + ": " + (p.score == 0 ? std::string("-") : rp::raceTimeText(p.score)) + "\n\n";
    }
    if (localIndex >= 0 && localIndex < static_cast<int>(players.size())) o.munnumero = localIndex;
    for (int a : o.aikaa) o.finishers += a != rp::AbsentScore;
    if (o.munnumero >= 0 && o.munnumero <= 3) {
        rp::Ranking r = rp::rank(o.aikaa, o.munnumero, o.started);
        o.points = r.points;
        o.won = r.won;
        const int own = o.aikaa[o.munnumero];
        if (own != rp::AbsentScore) {
            o.place = 1;
            for (int i = 0; i < 4; ++i) o.place += i != o.munnumero && o.aikaa[i] > own;
        }
    }
    return o;
}

std::string endTitle(const RaceOutcome& o) {
    if (o.won) return "You won!";
    if (o.place <= 0) return "Race over";
    static const char* suffix[] = {"th", "st", "nd", "rd"};
    // Index 0 serves every place above 3, so 2 gives "2nd" and 4 gives "4th"; resultCheck gives no
    // place above 4.
    return std::to_string(o.place) + suffix[o.place <= 3 ? o.place : 0] + " place";
}

std::string endFigures(const RaceOutcome& o, int coins) {
    std::string out = o.place > 0 ? "Place: " + std::to_string(o.place) + " of " + std::to_string(o.finishers) +
                                        (o.finishers == 1 ? " finisher" : " finishers")
                                  : std::string("Not finished");
    out += "\nRating points: +" + std::to_string(o.points);
    if (o.started < rp::MinRatedRiders) out += "\nRidden alone: no points or coins";
    if (coins > 0) out += "\nCoins: +" + std::to_string(coins);
    return out;
}

std::string scoreLines(const std::vector<RaceRow>& players) {
    std::string out;
    for (auto& p : players) out += p.name + ": " + rp::raceTimeText(p.score) + "\n\n";
    return out;
}

std::string roomNameFor(const std::string& typed, int levua, int randomNumber) {
    if (typed.empty()) return "Room " + std::to_string(randomNumber);
    static const char* prefixes[] = {"", "x1t-", "x2t-", "x3t-"};
    return (levua >= 1 && levua <= 3 ? prefixes[levua] : "") + typed;
}

std::string roomListEntry(const std::string& name, int players, int maxPlayers) {
    std::string shown = name;
    // Each prefix is four characters long, hence the erase of 4: "x1t-Night" with 2 of 4 players
    // shows as "Night 2 / 4".
    for (const char* p : {"x1t-", "x2t-", "x3t-", "x4t-"})
        for (std::size_t at; (at = shown.find(p)) != std::string::npos;) shown.erase(at, 4);
    return shown + " " + std::to_string(players) + " / " + std::to_string(maxPlayers);
}

int raceSceneFor(int levua) { return levua >= 0 && levua <= 2 ? 6 + levua : -1; }

} // namespace game::race
