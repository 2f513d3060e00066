#pragma once
// Every ride a mode button starts, by name: the scene it loads and what it stores first. The
// garage's mode buttons are built from this table and `wheelie --mode NAME` reads it, so a button
// and the option always start the same ride.
#include <array>
#include <cstddef>
#include <iterator>

#include "content/common/Scenes.hpp"
#include "content/common/TemplatePaths.hpp"

namespace content::modes {

struct ModeStart {
    const char* name;
    int scene;
    int maa;           // stored before the load; -1 keeps the stored level
    int mopo;          // stored before the load; -1 rides the chosen bike
    int dailyevent;    // stored before the load; -1 leaves it
    bool bicycle;      // ridden on the bicycle: no motorbike is chosen for it
    const char* label; // the garage button's text
};

namespace detail {
inline constexpr const char* modeLabel(const char* name) {
    struct L {
        const char* name;
        const char* label;
    };
    constexpr L labels[] = {{"city", "City"},
                            {"drag", "Drag race"},
                            {"blocks", "Block course"},
                            {"lava", "Lava course"},
                            {"wheeliechallenge", "Wheelie challenge"},
                            {"survival", "Survival"},
                            {"timechallenge", "Time challenge"}};
    for (const L& l : labels) {
        const char *a = l.name, *b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return l.label;
    }
    return name;
}
} // namespace detail

// The motorbike mode rides from their scenes' own table, then the rest.
inline constexpr auto kModeStarts = [] {
    constexpr std::size_t kOthers = 6;
    std::array<ModeStart, std::size(kModeRides) + kOthers> a{};
    std::size_t i = 0;
    for (const ModeRide& r : kModeRides) a[i++] = {r.name, r.scene, r.maa, -1, -1, false, detail::modeLabel(r.name)};
    a[i++] = {"bicycle", kBicycleScene, -1, -1, -1, true, "Bicycle park"};
    a[i++] = {"bicycle2", kBicycleScene2, -1, -1, -1, true, "Bicycle hills"};
    // The new-player test drive: bike 14 on "maa" 3000, where the trick training runs.
    a[i++] = {"training", 1, 3000, bicyclepaths::testDriveNumber, -1, false, "Training"};
    a[i++] = {"daily", 1, 0, -1, 1, false, "Daily event"};
    a[i++] = {"endless", endless::kEndlessScene, 999, -1, -1, false, "Endless run"};
    // The lobby finds its room server itself and says so when there is none.
    a[i++] = {"online", kLobbyScene, -1, -1, -1, true, "Online race"};
    return a;
}();

inline constexpr const ModeStart* findModeStart(const char* name) {
    for (const ModeStart& m : kModeStarts) {
        const char *a = m.name, *b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return &m;
    }
    return nullptr;
}

} // namespace content::modes
