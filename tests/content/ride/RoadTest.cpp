// The road goes on past the end of every section: ridden or carried along +X for several section
// lengths, the bike finds road under it at the course's height everywhere, the joins have neither
// a step nor a wall, the first section keeps its start wall and only a few pieces stand at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "content/ride/Course.hpp"
#include "content/ride/Track.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/gyro.hpp"
#include "game/world/RoadAhead.hpp"
#include "tests/content/ride/RideFixture.hpp"

using namespace engine;
using content::ride::Course;
using content::ride::kTrackOrigin;

namespace {

const char* const kSections[] = {"endless", "endless2", "endless3", "endless4", "endless5", "endless6"};

// The ride scene on the open-road level, with one section placed as the ride start places it.
std::unique_ptr<Runtime> worldWith(const std::string& section) {
    auto world = ridefixture::rideWorld(1000);
    world->scenes().add(20, "section", [section](Scene& s) {
        content::buildRideScene(s);
        SceneObject* track = s.instantiate(section);
        track->transform().setPosition(kTrackOrigin);
        track->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
        track->name = "endless";
    });
    world->scenes().loadNow(20);
    world->runFixedSteps(1); // the ride start creates the bike, and the open road along Z
    // Only the section under test stays: the open road's own goes.
    std::vector<SceneObject*> open;
    for (const auto& o : world->scene().objects())
        if (o->name == "endless" && !o->transform().parent() &&
            std::fabs(o->transform().localEulerAngles().y - 270.0f) > 1.0f)
            open.push_back(o.get());
    for (SceneObject* o : open) world->scene().destroy(o);
    world->runFixedSteps(1);
    return world;
}

Course courseOf(const std::string& section) {
    for (const auto& d : content::ride::courseDefs())
        if (section == d.path) return d.build();
    ADD_FAILURE() << "no course " << section;
    return Course();
}

// The course's height at a distance from the section's start, the section following itself.
float expectedHeight(const Course& c, float s) {
    float lap = std::floor(s / c.length());
    return kTrackOrigin.y + c.heightAt(s - lap * c.length());
}

bool isRoad(const std::string& tag) { return tag == "Street" || tag == "grass" || tag == "dirt"; }

// The road's height under a point of the bike's line, or NaN when there is none.
float roadBelow(Runtime& w, float s, std::string* tag = nullptr) {
    RaycastHit hit;
    Vector3 from{kTrackOrigin.x + s, kTrackOrigin.y + 40, kTrackOrigin.z};
    if (!w.physics().raycast(from, Vector3::down(), hit, 100.0f)) return std::nanf("");
    if (tag) *tag = hit.collider->object().tag;
    return hit.point.y;
}

class Road : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(Road, CarriedPastSeveralSectionLengthsFindsRoadEverywhere) {
    auto world = worldWith(GetParam());
    Course course = courseOf(GetParam());
    const float length = course.length();
    SceneObject* bike = world->scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    // Carried: a kinematic body goes where its transform is put.
    bike->getComponent<RigidBody>()->setKinematic(true);
    auto* road = world->scene().find("endless")->getComponent<game::RoadAhead>();
    ASSERT_NE(road, nullptr);

    const int laps = 3;
    int mostPieces = 0;
    std::size_t mostObjects[laps] = {};
    // 25 m a step: far faster than any bike, so the road must keep up with one piece a step.
    for (float s = 0; s < laps * length; s += 25) {
        bike->transform().setPosition({kTrackOrigin.x + s, kTrackOrigin.y + 60, kTrackOrigin.z});
        world->runFixedSteps(1);
        std::string tag;
        float y = roadBelow(*world, s, &tag);
        ASSERT_FALSE(std::isnan(y)) << "no road at " << s << " m";
        ASSERT_TRUE(isRoad(tag)) << s << " m: " << tag << " pieces " << road->livePieces() << " end "
                                 << road->roadEnd();
        ASSERT_NEAR(y, expectedHeight(course, s), 0.02f) << s << " m";
        auto lap = static_cast<std::size_t>(s / length);
        if (lap >= 1) mostPieces = std::max(mostPieces, road->livePieces());
        mostObjects[lap] = std::max(mostObjects[lap], world->scene().objects().size());
    }
    // Past the first section only the pieces near the bike stand, and the count stops growing.
    EXPECT_LE(mostPieces, 5);
    EXPECT_LE(mostObjects[2], mostObjects[1]);
    EXPECT_LT(mostObjects[2], mostObjects[0]);

    // Where the laps join the road runs on at one height, with nothing standing across it.
    for (int lap = 1; lap < laps; ++lap) {
        float join = lap * length;
        if (join < bike->transform().position().x - kTrackOrigin.x - 600) continue; // already taken away behind
        for (float d = -2; d <= 2; d += 0.25f)
            EXPECT_NEAR(roadBelow(*world, join + d), expectedHeight(course, join + d), 0.02f)
                << "join " << lap << " " << d;
    }
    EXPECT_EQ(world->scene().findAny("End Wall"), nullptr);
    EXPECT_NE(world->scene().find("endless/Course/Start Wall"), nullptr);
}

namespace {

// The first bike as a ride starts it, a little before the end of the section.
std::unique_ptr<Runtime> bikeBeforeTheJoin(const std::string& section, float s0) {
    RuntimeOptions o;
    o.echoLog = false;
    o.store = makeMemoryStore();
    o.store->setInt("mopo", 0);
    o.store->setInt("maa", 7);
    content::storeBaseValues(*o.store, 0);
    auto world = std::make_unique<Runtime>(std::move(o));
    content::registerRideScenes(*world);
    content::registerBikes(world->templates());
    Course course = courseOf(section);
    float y = expectedHeight(course, s0);
    world->scenes().add(20, "join", [section, s0, y](Scene& s) {
        s.createObject("Main Camera")->addComponent<game::gyro>();
        SceneObject* track = s.instantiate(section);
        track->transform().setPosition(kTrackOrigin);
        track->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
        track->name = "endless";
        SceneObject* bike = s.instantiate(content::bikeAssetPath(0), {kTrackOrigin.x + s0, y + 1.1f, kTrackOrigin.z},
                                          Quaternion::euler(0, 90, 0));
        bike->name = "mopo";
    });
    world->scenes().loadNow(20);
    return world;
}

} // namespace

TEST_P(Road, TheBikeRidesAcrossTheJoinAtFullThrottle) {
    Course course = courseOf(GetParam());
    const float length = course.length();
    // Started on level road: the first bike does not pull away up a hill from standing.
    float s0 = length - 60;
    while (std::fabs(course.heightAt(s0 + 5) - course.heightAt(s0 - 5)) > 0.05f) s0 -= 10;
    auto world = bikeBeforeTheJoin(GetParam(), s0);
    world->runFixedSteps(100); // settle on the springs
    SceneObject* mopo = world->scene().find("mopo");
    ASSERT_NE(mopo, nullptr);
    auto* bike = mopo->getComponent<game::BikeControl>();

    // Clear across the join at the bike's height: the section's end wall is gone.
    RaycastHit hit;
    Vector3 across{kTrackOrigin.x + length - 10, kTrackOrigin.y + 1.0f, kTrackOrigin.z};
    EXPECT_FALSE(world->physics().raycast(across, Vector3::right(), hit, 20.0f, {&mopo->transform()}))
        << "something stands across the join: " << hit.collider->object().name;

    bike->input.accelFwd = 1;
    float highest = -1e9f;
    for (int i = 0; i < 1500 && mopo->transform().position().x < kTrackOrigin.x + length + 60; ++i) {
        world->runFixedSteps(1);
        Vector3 p = mopo->transform().position();
        ASSERT_FALSE(bike->live.crash) << "fell at " << p.x - kTrackOrigin.x << " m";
        ASSERT_GT(Vector3::dot(mopo->transform().up(), Vector3::up()), 0.9f)
            << "tipped at " << p.x - kTrackOrigin.x << " m";
        if (std::fabs(p.x - kTrackOrigin.x - length) < 20)
            highest = std::max(highest, p.y - expectedHeight(course, p.x - kTrackOrigin.x));
    }
    EXPECT_GT(mopo->transform().position().x - kTrackOrigin.x, length + 60) << "stopped at the join";
    // Over the join it rides as it does on the road before it: no step throws it up.
    EXPECT_LT(highest, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Ride, Road, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param); });
