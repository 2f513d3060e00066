// The six courses. Each opens with a long flat stretch of street where the bike is dropped and
// then repeats its own pattern for about ten kilometres, long enough for the distance targets
// of the later levels; each pattern ends at the height it starts from.
#include "content/ride/Course.hpp"

namespace content::ride {

namespace {

constexpr float kLength = 10000.0f;
constexpr float kStartFlat = 150.0f;
using S = Surface;

// Level 1, the first ride: a gentle road with rollers, one small kicker and a hill.
Course firstRoad() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(300).bumps(4, 8, 0.3f).flat(150).kicker(14, 1.2f, 18).flat(220).slope(160, 6).flat(100).slope(160, -6);
    });
    return c;
}

// Rolling country: long climbs and descents on street with grass meadows between them.
Course hills() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.slope(260, 12).flat(120, S::Grass).slope(260, -12).bumps(6, 10, 0.5f, S::Grass).flat(200).slope(180, -8, S::Grass)
            .flat(90).slope(180, 8).flat(60);
    });
    return c;
}

// Levels 3 and 6: dirt to slide on, ruts, and a dirt table.
Course dirtTrack() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(250, S::Dirt).bumps(5, 6, 0.25f, S::Dirt).flat(150).table(20, 2.0f, 25, 25, S::Dirt).flat(200, S::Dirt)
            .flat(120);
    });
    return c;
}

// Level 4: a kicker park, small and large kickers and a big table between flat run-ups.
Course kickerPark() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(250).kicker(12, 1.5f, 20).flat(120).kicker(16, 2.2f, 26).flat(200).table(30, 3, 40, 40).flat(150);
    });
    return c;
}

// Level 5: long wheelie stretches broken by a big table jump, rollers and a long hill.
Course bigJumps() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(300).table(40, 5, 60, 50).flat(250).bumps(8, 12, 0.6f).flat(300).slope(200, 15).flat(150)
            .slope(200, -15);
    });
    return c;
}

// Level 2: a two-kilometre straight for top speed, then descents that invite an endo.
Course speedway() {
    Course c;
    c.flat(kStartFlat + 2000).repeatUntil(kLength, [](Course& p) {
        p.flat(600).slope(300, -20).flat(400).slope(300, 20, S::Grass).flat(200);
    });
    return c;
}

} // namespace

const std::vector<CourseDef>& courseDefs() {
    static const std::vector<CourseDef> defs{
        {"endless", firstRoad}, {"endless2", hills},    {"endless3", dirtTrack},
        {"endless4", kickerPark}, {"endless5", bigJumps}, {"endless6", speedway},
    };
    return defs;
}

} // namespace content::ride
