#pragma once
// What makes one bike template differ from the next: its build, proportions, colours, weight
// and engine note. One row per bike in BikeLook.cpp.
#include "engine/audio/Synth.hpp"
#include "engine/core/Color.hpp"

namespace content {

enum class BikeStyle { Naked, Sport, Supermoto, Cruiser, Classic, Quad, Monkey };
enum class Exhaust { UnderBelly, SideLow, HighSide, UnderTail, TwinLow };

struct BikeLook {
    const char* rootName;
    BikeStyle style;
    float mass;        // kg; the wheels are sprung for 300..3000
    float wheelbase;   // axle to axle, m
    float wheelRadius; // both wheels, m (what the wheel colliders roll on)
    float rearTyre;    // tyre widths, m
    float frontTyre;
    float seatHeight; // above the ground, m
    float barRise;    // grips above the head of the fork, m
    float barWidth;   // half the grip spread, m
    Exhaust exhaust;
    engine::Color paint;  // the body; the paint shop recolours it
    engine::Color accent; // frame, stripes, number boards
    engine::Color rim;    // both rims; the paint shop recolours each
    engine::synth::EngineTone tone;
};

const BikeLook& bikeLook(int bike);

// The height of the bike's origin (its centre of mass) above the ground at rest on its springs.
float restHeight(const BikeLook& look);

} // namespace content
