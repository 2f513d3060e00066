// What the bike's effects let out for what happens on the ride, and the skid marks' fade and budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/bike/BikeEffects.hpp"
#include "game/bike/SkidMarks.hpp"

using game::BikeEffects;
using game::FxCause;
using game::FxEmit;

// Rows start from the same straight ride and change one or two of its causes, so a failing row
// names what upset it. The four amounts are checked just for being above zero; skid is a plain
// flag.
TEST(BikeEffects, EachEffectComesWithItsCauseAndNotOtherwise) {
    // The slide of 0.05 is deliberately not zero: a tyre that slips this little must neither smoke
    // nor leave a mark.
    const FxCause straight{.speed = 80, .rearOnGround = true, .rearSlide = 0.05f};
    struct Case {
        const char* what;
        FxCause cause;
        bool smoke, dust, sparks, flame, skid;
    };
    // The change is made on a copy, so no row inherits the causes of the row before it.
    auto with = [&](auto change) {
        FxCause c = straight;
        change(c);
        return c;
    };
    // Smoke and skid part ways in the standing burnout, which smokes at speed 0 but draws no mark.
    // Dust needs a landing and off-road ground together, hence the two rows that give one without
    // the other.
    const Case cases[] = {
        {"riding straight", straight, false, false, false, false, false},
        {"drift", with([](FxCause& c) { c.drifting = true; }), true, false, false, false, true},
        {"rear tyre sliding", with([](FxCause& c) { c.rearSlide = 0.8f; }), true, false, false, false, true},
        {"burnout standing", with([](FxCause& c) { c.speed = 0, c.burnout = true; }), true, false, false, false, false},
        {"drift in the air", with([](FxCause& c) { c.drifting = true, c.rearOnGround = false; }), false, false, false,
         false, false},
        {"landing off-road", with([](FxCause& c) { c.landing = 0.7f, c.offRoad = true; }), false, true, false, false,
         false},
        {"landing on the street", with([](FxCause& c) { c.landing = 0.7f; }), false, false, false, false, false},
        {"off-road, no landing", with([](FxCause& c) { c.offRoad = true; }), false, false, false, false, false},
        {"tail scrape", with([](FxCause& c) { c.tailScrape = true; }), false, false, true, false, false},
        {"backfire", with([](FxCause& c) { c.backfire = true; }), false, false, false, true, false},
    };
    for (const Case& c : cases) {
        FxEmit e = BikeEffects::decide(c.cause);
        EXPECT_EQ(e.smoke > 0, c.smoke) << c.what;
        EXPECT_EQ(e.dust > 0, c.dust) << c.what;
        EXPECT_EQ(e.sparks > 0, c.sparks) << c.what;
        EXPECT_EQ(e.flame > 0, c.flame) << c.what;
        EXPECT_EQ(e.skid, c.skid) << c.what;
    }
    // Both landings are off-road and differ in strength alone, 0.25 against 1.0, so a fixed puff
    // of dust would fail here.
    FxCause soft = with([](FxCause& c) { c.landing = 0.25f, c.offRoad = true; });
    FxCause hard = with([](FxCause& c) { c.landing = 1.0f, c.offRoad = true; });
    EXPECT_GT(BikeEffects::decide(hard).dust, BikeEffects::decide(soft).dust) << "a harder landing throws more dust";
}

TEST(SkidMarks, FadeThroughTheirShadesAndAreGoneAfterTheirLife) {
    // Room for 8 segments, each 0.13 wide and gone after 10 seconds.
    game::SkidMarks marks(8, 0.13f, 10.0f);
    marks.lay({0, 0, 0}, {0.5f, 0, 0}, 0.0f);
    marks.refresh(0.0f);
    ASSERT_EQ(marks.liveSegments(), 1);
    const auto& sections = marks.mesh()->submeshes;
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(game::SkidMarks::kShades));
    // One segment is a quad: four vertices, drawn as two triangles of three indices.
    EXPECT_EQ(sections[0].size(), 6u) << "a fresh mark is drawn in the darkest shade";
    // Flat on the road, facing up, across the line of travel.
    const auto& v = marks.mesh()->vertices;
    // The mark runs along x, so its width lies along z. The sign also fixes which edge comes
    // first, and with it the order of the corners.
    EXPECT_NEAR(v[0].position.z - v[1].position.z, -0.13f, 1e-4f);
    EXPECT_GT(v[0].position.y, 0.0f);
    EXPECT_EQ(v[0].position.y, v[2].position.y);

    // The reference taken above still points into the mesh, so it shows the same segment moved
    // from the first shade to the last at 9.5 of its 10 seconds.
    marks.refresh(9.5f);
    EXPECT_TRUE(sections[0].empty());
    EXPECT_EQ(sections[game::SkidMarks::kShades - 1].size(), 6u) << "nearly spent, nearly the road's grey";
    std::uint32_t version = marks.mesh()->version;
    // At 9.6 the segment is still in the last shade, so the version has to stay as it was.
    marks.refresh(9.6f);
    EXPECT_EQ(marks.mesh()->version, version) << "nothing changed, nothing uploaded again";
    // An age equal to the life already counts as spent.
    marks.refresh(10.0f);
    EXPECT_EQ(marks.liveSegments(), 0);
    for (const auto& s : sections) EXPECT_TRUE(s.empty());
    // Darker first, paler later.
    EXPECT_LT(marks.materials().front()->color.r, marks.materials().back()->color.r);
}

TEST(SkidMarks, ALongSlideStaysInItsBudgetWithoutAllocating) {
    game::SkidMarks marks(16);
    // These addresses are taken before the first mark is laid, so the room must be reserved at
    // construction; a vector that grew later would move its data.
    const auto* vertices = marks.mesh()->vertices.data();
    std::vector<const std::uint32_t*> sections;
    for (const auto& s : marks.mesh()->submeshes) sections.push_back(s.data());
    float t = 0;
    // The slide lays 200 segments into room for 16. The last 16 span about a third of a second, so
    // it is the budget that drops the older ones here.
    for (int i = 0; i < 200; ++i, t += 0.02f) {
        marks.lay({i * 0.3f, 0, 0}, {(i + 1) * 0.3f, 0, 0}, t);
        marks.refresh(t);
        ASSERT_LE(marks.liveSegments(), marks.capacity());
    }
    EXPECT_EQ(marks.liveSegments(), 16);
    EXPECT_EQ(marks.mesh()->vertices.size(), 16u * 4);
    EXPECT_EQ(marks.mesh()->vertices.data(), vertices) << "the vertices never move";
    for (std::size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(marks.mesh()->submeshes[i].data(), sections[i]) << "the sections never grow past their room";
    // The newest segment has replaced the oldest: the strip ends where the bike is.
    float far = 0;
    // The last segment ends at 200 * 0.3 = 60. Had it been refused for lack of room, the farthest
    // vertex would lie at least 0.3 short of that.
    for (const auto& vx : marks.mesh()->vertices) far = std::max(far, vx.position.x);
    EXPECT_NEAR(far, 200 * 0.3f, 1e-3f);
}
