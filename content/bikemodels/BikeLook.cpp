/*
 * Holds the fixed table of bike builds and turns a row of it into a resting height. A bike number
 * goes into bikeLook, which checks it and hands back a reference to its row; restHeight then works
 * from that row's mass and wheel radius alone. The rows are filled while the program starts, with
 * tone() making the sound part of each, and are const from then on. A bike's number is simply its
 * row's position, so the order of the table carries meaning.
 */
#include "content/bikemodels/BikeLook.hpp"

#include <array>

#include "content/bikemodels/Bikes.hpp"
#include "engine/core/Assert.hpp"

namespace content {

namespace {

using engine::Color;
using engine::synth::EngineTone;

// Engine notes: firing frequency at pitch 1, the harmonic colour, rasp and firing pulse. A
// single is a thumping low pulse, a four a smooth buzz, a twin a lopsided rumble.
EngineTone tone(float frequency, std::vector<float> harmonics, float roughness, float pulse, std::uint32_t seed) {
    EngineTone t;
    t.frequency = frequency;
    // The list arrives by value, so moving it hands its storage over without a second copy.
    t.harmonics = std::move(harmonics);
    t.roughness = roughness;
    t.pulse = pulse;
    t.seed = seed;
    return t;
}

// Inserting a row in the middle renumbers the bikes after it. Fewer rows than kBikeCount would
// still compile and leave looks with a null rootName at the end. Values are matched to BikeLook's
// fields by position, so two neighbouring floats swapped by mistake pass the compiler.
const std::array<BikeLook, kBikeCount> kLooks{{
    {"duke125", BikeStyle::Naked, 1500, 1.35f, 0.29f, 0.15f, 0.11f, 0.86f, 0.16f, 0.34f, Exhaust::UnderBelly,
     Color::rgb8(240, 110, 20), Color::rgb8(230, 90, 10), Color::rgb8(235, 120, 30),
     tone(48, {1.0f, 0.5f, 0.3f, 0.15f}, 0.25f, 0.55f, 11)},
    {"cbr", BikeStyle::Sport, 1900, 1.40f, 0.30f, 0.19f, 0.12f, 0.88f, 0.02f, 0.30f, Exhaust::SideLow,
     Color::rgb8(200, 20, 30), Color::rgb8(250, 250, 250), Color::rgb8(40, 40, 45),
     tone(36, {1.0f, 0.8f, 0.6f, 0.45f, 0.3f, 0.2f}, 0.1f, 0.15f, 12)},
    {"supermoto", BikeStyle::Supermoto, 1600, 1.48f, 0.30f, 0.15f, 0.11f, 0.96f, 0.22f, 0.40f, Exhaust::HighSide,
     Color::rgb8(250, 250, 250), Color::rgb8(30, 90, 220), Color::rgb8(30, 30, 30),
     tone(40, {1.0f, 0.4f, 0.5f, 0.2f}, 0.35f, 0.6f, 13)},
    {"buell", BikeStyle::Naked, 2000, 1.32f, 0.30f, 0.18f, 0.12f, 0.82f, 0.12f, 0.34f, Exhaust::UnderBelly,
     Color::rgb8(20, 20, 22), Color::rgb8(220, 180, 30), Color::rgb8(200, 170, 40),
     tone(30, {1.0f, 0.9f, 0.4f, 0.3f}, 0.3f, 0.5f, 14)},
    {"atv", BikeStyle::Quad, 2600, 1.20f, 0.30f, 0.24f, 0.20f, 0.88f, 0.18f, 0.42f, Exhaust::HighSide,
     Color::rgb8(60, 150, 40), Color::rgb8(25, 25, 25), Color::rgb8(180, 180, 185),
     tone(26, {1.0f, 0.7f, 0.5f, 0.4f, 0.2f}, 0.4f, 0.5f, 15)},
    {"fighter", BikeStyle::Naked, 2000, 1.42f, 0.30f, 0.19f, 0.12f, 0.86f, 0.10f, 0.36f, Exhaust::UnderTail,
     Color::rgb8(40, 180, 60), Color::rgb8(30, 30, 30), Color::rgb8(30, 180, 60),
     tone(34, {1.0f, 0.7f, 0.55f, 0.35f, 0.2f}, 0.2f, 0.3f, 16)},
    {"diavel", BikeStyle::Cruiser, 2400, 1.60f, 0.31f, 0.25f, 0.13f, 0.78f, 0.14f, 0.38f, Exhaust::TwinLow,
     Color::rgb8(25, 25, 30), Color::rgb8(190, 20, 20), Color::rgb8(200, 30, 30),
     tone(24, {1.0f, 0.9f, 0.5f, 0.35f, 0.2f}, 0.25f, 0.45f, 17)},
    {"honda", BikeStyle::Classic, 2200, 1.45f, 0.31f, 0.15f, 0.12f, 0.84f, 0.18f, 0.36f, Exhaust::TwinLow,
     Color::rgb8(30, 60, 140), Color::rgb8(220, 220, 225), Color::rgb8(210, 210, 215),
     tone(32, {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f}, 0.12f, 0.25f, 18)},
    {"r1", BikeStyle::Sport, 1950, 1.40f, 0.30f, 0.19f, 0.12f, 0.90f, 0.02f, 0.30f, Exhaust::UnderTail,
     Color::rgb8(20, 50, 200), Color::rgb8(250, 250, 250), Color::rgb8(30, 60, 210),
     tone(38, {1.0f, 0.75f, 0.65f, 0.5f, 0.35f, 0.25f}, 0.12f, 0.2f, 19)},
    {"bmw", BikeStyle::Sport, 2050, 1.44f, 0.32f, 0.19f, 0.12f, 0.88f, 0.03f, 0.31f, Exhaust::SideLow,
     Color::rgb8(240, 240, 245), Color::rgb8(20, 60, 180), Color::rgb8(200, 20, 30),
     tone(37, {1.0f, 0.85f, 0.6f, 0.4f, 0.3f, 0.2f}, 0.1f, 0.15f, 20)},
    {"ducati", BikeStyle::Sport, 2000, 1.43f, 0.32f, 0.19f, 0.12f, 0.88f, 0.02f, 0.30f, Exhaust::UnderTail,
     Color::rgb8(215, 15, 20), Color::rgb8(30, 30, 30), Color::rgb8(30, 30, 30),
     tone(29, {1.0f, 0.95f, 0.5f, 0.4f, 0.25f}, 0.2f, 0.35f, 21)},
    {"busa", BikeStyle::Sport, 2500, 1.55f, 0.34f, 0.20f, 0.12f, 0.84f, 0.05f, 0.33f, Exhaust::SideLow,
     Color::rgb8(170, 170, 180), Color::rgb8(30, 30, 35), Color::rgb8(45, 45, 50),
     tone(33, {1.0f, 0.8f, 0.5f, 0.45f, 0.3f}, 0.1f, 0.2f, 22)},
    {"turbobusa", BikeStyle::Sport, 2300, 1.72f, 0.44f, 0.24f, 0.12f, 0.80f, 0.05f, 0.33f, Exhaust::SideLow,
     Color::rgb8(250, 200, 20), Color::rgb8(20, 20, 20), Color::rgb8(20, 20, 20),
     tone(31, {1.0f, 0.9f, 0.6f, 0.5f, 0.4f, 0.3f}, 0.2f, 0.25f, 23)},
    {"monkey", BikeStyle::Monkey, 1200, 0.92f, 0.20f, 0.12f, 0.11f, 0.70f, 0.30f, 0.30f, Exhaust::HighSide,
     Color::rgb8(230, 30, 40), Color::rgb8(245, 245, 245), Color::rgb8(220, 220, 225),
     tone(60, {1.0f, 0.35f, 0.2f, 0.1f}, 0.2f, 0.5f, 24)},
}};

} // namespace

// The reference points into the static table, so it stays valid while the program runs and the
// caller has nothing to free.
const BikeLook& bikeLook(int bike) {
    WHEELIE_ASSERT(bike >= 0 && bike < kBikeCount, "bike numbers run 0..13");
    return kLooks[static_cast<size_t>(bike)];
}

// For 1500 kg on 0.29 m wheels the load adds 14715 / 700000 = 0.021, the compression is 0.471,
// 0.029 of the travel is left and the result is 0.3 + 0.29 + 0.029 = 0.619 m. A heavier bike rests
// lower.
float restHeight(const BikeLook& look) {
    // The wheel centres sit 0.3 m below the origin. The springs rest at 0.45 of their 0.5 m
    // travel plus the load on the two of them (350 000 N/m each).
    const float compression = 0.45f + look.mass * 9.81f / (2 * 350000.0f);
    // The last term is the travel still left. It shrinks with mass and would reach zero near 3570
    // kg.
    return 0.3f + look.wheelRadius + (0.5f - compression);
}

} // namespace content
