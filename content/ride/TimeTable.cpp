// The per-level time limits the ride start hands the bike.
//
// Each of the hundred levels gets the time its target takes at a good, not perfect, pace, plus
// a run-up, rounded up to ten seconds and never under a minute. Distances are the HUD's metres,
// which grow by a quarter of the shown speed each second:
//   wheelie d m:  40 s + d / 12     (held at about 48 on the speedo, with restarts after drops)
//   endo d m:     40 s + d / 6      (endos are short and slow, each needs a new run-up)
//   drift d m:    40 s + d / 6
//   n points:     40 s + n / 30     (wheelies pay 3.9 coins a metre: about 47 a second, less landings)
//   n combo:      60 s + 8 s × n    (each trick holds its pose 2 s, plus entering it and the wheelie)
//   a trick:      90 s simple, 120 s named
//   speed stunts: 60 s + v / 2 s    (getting up to v km/h, then the stunt itself)
// Numbers 101 to 999 are other modes with no target here: a flat 900 s.
#include <algorithm>
#include <cmath>

#include "content/ride/Ride.hpp"
#include "game/bike/LevelTargets.hpp"

namespace content {

namespace {

float secondsFor(const game::LevelTarget& t) {
    using K = game::TargetKind;
    float v = static_cast<float>(t.value);
    switch (t.kind) {
    case K::Wheelie: return 40 + v / 12;
    case K::Endo:
    case K::Drift: return 40 + v / 6;
    case K::Points: return 40 + v / 30;
    case K::Combo: return 60 + 8 * v;
    case K::SimpleTrick: return 90;
    case K::Trick: return 120;
    case K::WheelieOver:
    case K::WheelieClock:
    case K::EndoOver:
    case K::EndoClock: return 60 + v / 2;
    case K::None: break;
    }
    return kOtherModeSeconds;
}

} // namespace

std::vector<int> haasterataajat() {
    std::vector<int> table;
    table.reserve(999);
    for (int maa = 1; maa <= 999; ++maa) {
        if (maa > 100) {
            table.push_back(kOtherModeSeconds);
            continue;
        }
        float s = std::max(60.0f, secondsFor(game::levelTarget(maa)));
        table.push_back(static_cast<int>(std::ceil(s / 10.0f)) * 10);
    }
    return table;
}

} // namespace content
