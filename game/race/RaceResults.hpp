#pragma once
// The result check of an online race as every client makes it: the list text, the four slots,
// the own slot and the points. The server makes the same ranking for the account's points.
#include <string>
#include <vector>

namespace game::race {

struct RaceRow {
    std::string name;
    int score = 0; // negative race time in ms; 0 not finished
};

struct RaceOutcome {
    int aikaa[4];
    int munnumero = -1;   // the own slot: the last list position with the local name
    std::string menutext; // one "name: time\n\n" line per player, "-" for the unfinished
    int points = 0;
    bool won = false;
    int place = 0; // the own place among the finishers; 0 when the own rider did not finish
    int finishers = 0;
    int started = 0; // riders whose bicycle had the start signal: fewer than two win nothing
};

// `localIndex`, when known (0 or more), is the own list position: two riders may carry the same
// name, and each must still rank as itself. `started` is how many riders had the start signal;
// -1 takes everyone listed as started.
RaceOutcome resultCheck(const std::vector<RaceRow>& players, const std::string& localName, int localIndex = -1,
                        int started = -1);
// The end window's title for the own result ("You won!", "2nd place", "Race over") and the
// figures under the list: place, rating points and the winner's coins.
std::string endTitle(const RaceOutcome& o);
std::string endFigures(const RaceOutcome& o, int coins);
// `naytascoreet`: every player's line, the unfinished with their score as it stands.
std::string scoreLines(const std::vector<RaceRow>& players);

// The room name the lobby creates: the typed name with the track's prefix, or "Room " + number.
std::string roomNameFor(const std::string& typed, int levua, int randomNumber);
// The room list's entry: the prefixes taken off, then "count / max".
std::string roomListEntry(const std::string& name, int players, int maxPlayers);
// The race scene for the stored "levua": 6, 7 or 8; -1 for any other value.
int raceSceneFor(int levua);

} // namespace game::race
