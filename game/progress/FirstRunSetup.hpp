#pragma once
// The defaults a new player starts with. Runs once, when the garage's paint behaviour starts
// and "varit" is not in the store; deleting every key brings it back on the next visit.
#include <string>

namespace engine {
class Store;
class Random;
} // namespace engine

namespace game {

// Writes the first-run values and returns true, or does nothing and returns false when they
// were written before. `name` receives the generated player name when it ran.
bool runFirstRunSetup(engine::Store& prefs, engine::Random& random, std::string* name = nullptr);

// A multiplier as the ride uses it: a stored 0 (or nothing stored) counts as 1.
int multiplier(int stored);

} // namespace game
