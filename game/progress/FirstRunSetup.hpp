#pragma once
// The defaults a new player starts with. Runs once, when the garage's paint behaviour starts
// and "varit" is not in the store; deleting every key brings it back on the next visit.
#include <string>

namespace engine {
class Store;
} // namespace engine

namespace game {

// The number after "Zodirevode", 0 to 99998, from the OS's entropy: the world's generator starts
// from the same seed on every machine, so a name drawn from it would be the same for everyone.
int freshNameNumber();

// Writes the first-run values and returns true, or does nothing and returns false when they
// were written before. `name` receives the generated player name when it ran; `nameNumber`
// gives its number (tests pass their own).
bool runFirstRunSetup(engine::Store& prefs, std::string* name = nullptr, int (*nameNumber)() = freshNameNumber);

// A multiplier as the ride uses it: a stored 0 (or nothing stored) counts as 1.
int multiplier(int stored);

} // namespace game
