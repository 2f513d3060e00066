#pragma once
// The hundred levels' targets: what each level asks for, the line the HUD shows and when it is met.
#include <string>

namespace game {

enum class TargetKind {
    None,
    Wheelie,      // W d: wheelie metres over the ride
    Endo,         // E d
    Drift,        // D d
    Points,       // P n: coins earned in the ride
    Combo,        // C n
    SimpleTrick,  // S
    WheelieOver,  // WO v: wheelie above 30 degrees faster than v
    WheelieClock, // WC v: wheelie above 90 degrees faster than v
    EndoOver,     // EO v
    EndoClock,    // EC v
    Trick,        // T: a named trick held long enough
};

struct LevelTarget {
    TargetKind kind = TargetKind::None;
    int value = 0; // metres, points, combo, km/h, or the trick number for Trick
};

// What the ride has done so far, as the targets read it.
struct RideTotals {
    float roundwheelie = 0, roundendo = 0, rounddrifting = 0;
    int roundcoins = 0, roundtrick = 0, howmanytrick = 0;
    float speed = 0, Wheelie = 0, Endo = 0;
    int randomstunt = 0, mytime4 = 0;
};

// The target of level 1..100; kind None for any other number.
LevelTarget levelTarget(int maa);
std::string targetLine(const LevelTarget& t, const RideTotals& r);
// The same line written into `out` (emptied first), so a HUD that keeps its buffer allocates
// nothing when the line changes.
void writeTargetLine(std::string& out, const LevelTarget& t, const RideTotals& r);
bool targetMet(const LevelTarget& t, const RideTotals& r);
const char* trickName(int trick); // "Flamingo", "Superman", "Legs open"; "" for others

} // namespace game
