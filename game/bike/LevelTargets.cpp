/*
 * Holds what each level asks of a ride, turns that into the HUD's line and decides when it is met.
 * A level number is looked up in a fixed table to give a kind and a value; the text and the test
 * then each switch on that kind and read the same ride totals. The two are worked out separately,
 * so a new kind needs a case in both. Nothing is kept between calls.
 */
#include "game/bike/LevelTargets.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace game {

namespace {

using K = TargetKind;

// Level 1 is entry 0. Trick targets carry the trick number: 8 Flamingo, 2 Superman, 0 Legs open.
constexpr std::array<LevelTarget, 100> levels{{
    {K::Wheelie, 50},       {K::Endo, 20},       {K::Drift, 20},        {K::SimpleTrick, 0},    {K::Combo, 2},
    {K::Points, 500},       {K::Wheelie, 100},   {K::WheelieOver, 100}, {K::Trick, 8},          {K::Endo, 50},
    {K::Wheelie, 150},      {K::Points, 1000},   {K::Drift, 200},       {K::Wheelie, 200},      {K::Endo, 80},
    {K::WheelieClock, 100}, {K::Drift, 250},     {K::Wheelie, 300},     {K::Combo, 4},          {K::Trick, 2},
    {K::Drift, 300},        {K::Endo, 150},      {K::Wheelie, 450},     {K::Points, 2500},      {K::Combo, 5},
    {K::EndoOver, 100},     {K::Points, 3000},   {K::Wheelie, 800},     {K::WheelieClock, 130}, {K::Combo, 6},
    {K::Endo, 300},         {K::Points, 4000},   {K::WheelieOver, 130}, {K::Wheelie, 1000},     {K::Points, 4500},
    {K::Drift, 400},        {K::Endo, 400},      {K::EndoOver, 120},    {K::Points, 5000},      {K::Combo, 7},
    {K::Wheelie, 1500},     {K::Endo, 500},      {K::WheelieOver, 150}, {K::WheelieClock, 140}, {K::EndoClock, 100},
    {K::Combo, 8},          {K::Wheelie, 2000},  {K::Endo, 600},        {K::EndoOver, 150},     {K::Wheelie, 2200},
    {K::Endo, 700},         {K::Points, 7000},   {K::WheelieOver, 170}, {K::Wheelie, 2500},     {K::Points, 8000},
    {K::Drift, 600},        {K::Endo, 800},      {K::EndoOver, 160},    {K::Points, 9000},      {K::Combo, 10},
    {K::Wheelie, 4000},     {K::Endo, 820},      {K::WheelieOver, 180}, {K::WheelieClock, 160}, {K::EndoClock, 150},
    {K::Combo, 15},         {K::Wheelie, 9000},  {K::Endo, 1000},       {K::EndoOver, 200},     {K::Wheelie, 20000},
    {K::Trick, 0},          {K::Endo, 1700},     {K::WheelieOver, 220}, {K::WheelieClock, 190}, {K::EndoClock, 180},
    {K::Combo, 20},         {K::Wheelie, 29000}, {K::Endo, 4000},       {K::EndoOver, 230},     {K::Wheelie, 40000},
    {K::Wheelie, 50000},    {K::Endo, 5000},     {K::WheelieOver, 240}, {K::WheelieClock, 220}, {K::EndoClock, 200},
    {K::Combo, 40},         {K::Wheelie, 60000}, {K::Endo, 5500},       {K::EndoOver, 240},     {K::Wheelie, 70000},
    {K::Wheelie, 80000},    {K::Endo, 6000},     {K::WheelieOver, 250}, {K::WheelieClock, 240}, {K::EndoClock, 220},
    {K::Combo, 80},         {K::Wheelie, 90000}, {K::Endo, 9000},       {K::EndoOver, 260},     {K::Wheelie, 100000},
}};

// Decimal digits appended without a temporary string.
void appendInt(std::string& out, long long v) {
    // A long long needs at most 20 characters with its sign, so to_chars cannot run out of room.
    // It writes no terminator, hence the append by range.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

// "#": a whole number, nothing at all for zero.
void appendWholeOrNothing(std::string& out, float v) {
    // In the default rounding mode nearbyint takes halves to the even number, so 0.5 gives 0 and
    // writes nothing while 1.5 gives 2; lround then only converts.
    long r = std::lround(std::nearbyint(v));
    if (r != 0) appendInt(out, r);
}

} // namespace

LevelTarget levelTarget(int maa) {
    // Any other number gets kind None, which writes an empty line and is never met.
    if (maa < 1 || maa > 100) return {};
    return levels[static_cast<size_t>(maa - 1)];
}

const char* trickName(int trick) {
    switch (trick) {
    case 8: return "Flamingo";
    case 2: return "Superman";
    case 0: return "Legs open";
    default: return "";
    }
}

std::string targetLine(const LevelTarget& t, const RideTotals& r) {
    std::string out;
    writeTargetLine(out, t, r);
    return out;
}

void writeTargetLine(std::string& out, const LevelTarget& t, const RideTotals& r) {
    out.clear();
    // The distance done is rounded for show: Wheelie 50 after 12.4 metres ends in "12/50". While
    // it rounds to zero, the place before the slash stays blank.
    auto metres = [&](const char* what, float done) {
        out.append("Target: ").append(what);
        appendInt(out, t.value);
        out.append("m    ");
        appendWholeOrNothing(out, done);
        out.push_back('/');
        appendInt(out, t.value);
    };
    // Here the value comes first and a zero is written out, so Points 500 ends in "0/500" at the
    // start.
    auto count = [&](const char* what, int done) {
        out.append("Target: ");
        appendInt(out, t.value);
        out.append(what);
        appendInt(out, done);
        out.push_back('/');
        appendInt(out, t.value);
    };
    auto speedLine = [&](const char* before, const char* after) {
        out.append("Target: ").append(before);
        appendInt(out, t.value);
        out.append(after);
    };
    switch (t.kind) {
    case K::Wheelie: metres("Wheelie ", r.roundwheelie); break;
    case K::Endo: metres("Endo ", r.roundendo); break;
    case K::Drift: metres("Drift ", r.rounddrifting); break;
    case K::Points: count(" points     ", r.roundcoins); break;
    case K::Combo: count("x combo    ", r.howmanytrick); break;
    case K::SimpleTrick:
        out.append("Target: Simple trick    ");
        appendInt(out, r.roundtrick);
        out.append("/1");
        break;
    case K::WheelieOver: speedLine("Wheelie over ", "kmh"); break;
    case K::WheelieClock: speedLine("", "kmh 12 o'clock wheelie"); break;
    case K::EndoOver: speedLine("Endo over ", "kmh"); break;
    case K::EndoClock: speedLine("", "kmh 12 o'clock endo"); break;
    case K::Trick: out.append("Target: ").append(trickName(t.value)).append(" trick"); break;
    case K::None: break;
    }
}

bool targetMet(const LevelTarget& t, const RideTotals& r) {
    // The table's values are whole numbers up to 100000, which a float holds exactly.
    const float v = static_cast<float>(t.value);
    switch (t.kind) {
    // Distances are compared unrounded and must be passed, not just reached: for Wheelie 50, 49.6
    // metres already shows as 50/50, but the target is met only above 50.
    case K::Wheelie: return r.roundwheelie > v;
    case K::Endo: return r.roundendo > v;
    case K::Drift: return r.rounddrifting > v;
    case K::Points: return r.roundcoins > t.value;
    // A combo counts on reaching its value, so 2 meets Combo 2, whereas 500 coins do not yet meet
    // Points 500.
    case K::Combo: return r.howmanytrick >= t.value;
    case K::SimpleTrick: return r.howmanytrick >= 1;
    // Speed and angle must hold at the same moment. The speed has a margin of one: for a value of
    // 100, 99.5 passes and 99 does not.
    case K::WheelieOver: return r.speed > v - 1 && r.Wheelie > 30;
    case K::WheelieClock: return r.speed > v - 1 && r.Wheelie > 90;
    // Endo angles count downwards from zero, so -45 is enough here but not for EndoClock, which
    // needs less than -60.
    case K::EndoOver: return r.speed > v - 1 && r.Endo < -30;
    case K::EndoClock: return r.speed > v - 1 && r.Endo < -60;
    // randomstunt starts at 0, which is also the number of Legs open, so on level 71 the mytime4
    // test is what keeps a fresh ride from meeting the target at once.
    case K::Trick: return r.randomstunt == t.value && r.mytime4 >= 91;
    case K::None: break;
    }
    return false;
}

} // namespace game
