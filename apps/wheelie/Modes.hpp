#pragma once
// The rides the garage's mode buttons start, by name: the scene each loads and what it stores
// first. `--mode NAME` starts the same ride.
#include <string>
#include <vector>

namespace engine {
class Store;
} // namespace engine

namespace wheelie {

struct ModeDef {
    const char* name;
    int scene;
    int maa;        // stored before the load; -1 keeps the stored level
    int mopo;       // stored before the load; -1 keeps the stored bike (or --bike)
    int dailyevent; // stored before the load; -1 leaves it
    bool bicycle;   // ridden on the bicycle
};

// nullptr when there is no such mode.
const ModeDef* findMode(const std::string& name);
std::vector<std::string> modeNames();

// Stores what the mode's button stores and returns the scene to load.
int prepareMode(engine::Store& prefs, const ModeDef& mode, long bike);

} // namespace wheelie
