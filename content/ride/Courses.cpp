// The six courses. Each opens with a long flat stretch of street where the bike is dropped and
// then repeats its own pattern for about ten kilometres, long enough for the distance targets
// of the later levels; each pattern ends at the height it starts from.
#include "content/ride/Course.hpp"

namespace content::ride {

namespace {

constexpr float kLength = 10000.0f;
constexpr float kStartFlat = 150.0f;
using S = Surface;

// Level 1, the first ride: rollers, a ledge up and down, two small kickers and a gentle hill.
Course firstRoad() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(250)
            .bumps(4, 6, 0.3f)
            .flat(120)
            .kicker(4, 0.8f, 10)
            .flat(150)
            .step(0.3f)
            .flat(40)
            .step(-0.3f)
            .flat(150)
            .kicker(5, 1.2f, 14)
            .flat(200)
            .slope(160, 3)
            .flat(100)
            .slope(100, -3);
    });
    return c;
}

// Rolling country: long gentle climbs and descents on street, grass meadows with rollers, and a
// kicker off each crest.
Course hills() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.slope(300, 6)
            .flat(60)
            .kicker(5, 1.3f, 16)
            .flat(80, S::Grass)
            .bumps(6, 7, 0.5f, S::Grass)
            .slope(150, -6, S::Grass)
            .flat(200)
            .slope(260, 5)
            .flat(50)
            .step(-0.4f, 0.5f)
            .flat(60, S::Grass)
            .bumps(3, 5, 0.4f, S::Grass)
            .slope(120, -4.6f)
            .flat(100);
    });
    return c;
}

// Levels 3 and 6: dirt to slide on, ruts, ledges and a dirt table with a kicker face.
Course dirtTrack() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(200, S::Dirt)
            .bumps(8, 3.5f, 0.25f, S::Dirt)
            .flat(120, S::Dirt)
            .table(6, 1.8f, 25, 15, S::Dirt)
            .flat(150, S::Dirt)
            .step(0.4f, 0.6f, S::Dirt)
            .flat(30, S::Dirt)
            .step(-0.4f, 0.6f, S::Dirt)
            .flat(120, S::Dirt)
            .kicker(5, 1.2f, 14, S::Dirt)
            .flat(100);
    });
    return c;
}

// Level 4: a kicker park, small and large kickers, a double of small ones and a big table
// between flat run-ups.
Course kickerPark() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(150)
            .kicker(6, 1.5f, 16)
            .flat(120)
            .kicker(8, 2.2f, 24)
            .flat(150)
            .table(9, 2.5f, 30, 20)
            .flat(120)
            .kicker(4, 1.0f, 10)
            .flat(50)
            .kicker(4, 1.0f, 10)
            .flat(150);
    });
    return c;
}

// Level 5: long wheelie stretches broken by big jumps, a table, rollers and a long hill.
Course bigJumps() {
    Course c;
    c.flat(kStartFlat).repeatUntil(kLength, [](Course& p) {
        p.flat(250)
            .kicker(12, 3.5f, 40)
            .flat(200)
            .table(12, 4, 50, 30)
            .flat(200)
            .bumps(8, 8, 0.6f)
            .flat(250)
            .slope(300, 7)
            .flat(150)
            .slope(150, -7);
    });
    return c;
}

// Level 2: a two-kilometre straight for top speed, then ledges down a long descent, a big kicker
// and the climb back.
Course speedway() {
    Course c;
    c.flat(kStartFlat + 2000).repeatUntil(kLength, [](Course& p) {
        p.flat(600)
            .slope(300, -10)
            .step(-0.5f, 0.8f)
            .flat(100)
            .step(-0.5f, 0.8f)
            .flat(300)
            .kicker(10, 2.5f, 30)
            .flat(300)
            .slope(440, 11, S::Grass)
            .flat(200);
    });
    return c;
}

} // namespace

const std::vector<CourseDef>& courseDefs() {
    // The first ride is a park; the top-speed straight runs through town; the dirt yard and
    // the kicker park stand among sheds and containers; the rolling hills and the big jumps
    // run along the coast.
    static const std::vector<CourseDef> defs{
        {"endless", firstRoad, CourseTheme::Park},        {"endless2", hills, CourseTheme::Coast},
        {"endless3", dirtTrack, CourseTheme::Industrial}, {"endless4", kickerPark, CourseTheme::Industrial},
        {"endless5", bigJumps, CourseTheme::Coast},       {"endless6", speedway, CourseTheme::City},
    };
    return defs;
}

} // namespace content::ride
