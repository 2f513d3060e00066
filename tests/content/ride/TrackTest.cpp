// Each track section as the ride start places it: a bike dropped at "spawnplace" lands on street
// and can ride along +X; the sections are long and differ from one another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ride/Course.hpp"
#include "tests/content/ride/RideFixture.hpp"

using namespace engine;

namespace {

const char* const kSections[] = {"endless", "endless2", "endless3", "endless4", "endless5", "endless6"};

// The ride scene on the open-road level (no section of its own) with one section placed as the
// ride start places every section.
std::unique_ptr<Runtime> worldWith(const std::string& section) {
    auto world = ridefixture::rideWorld(1000);
    world->scenes().add(20, "section", [section](Scene& s) {
        content::buildRideScene(s);
        SceneObject* track = s.instantiate(section);
        track->transform().setPosition({391.18f, -26.1f, 41.8f});
        track->transform().setLocalRotation(Quaternion::euler(0, -90, 0));
    });
    world->scenes().loadNow(20);
    return world;
}

const std::string* surfaceBelow(Runtime& w, Vector3 from, float& distance) {
    RaycastHit hit;
    if (!w.physics().raycast(from, Vector3::down(), hit, 50.0f, {&w.scene().find("mopo")->transform()})) return nullptr;
    distance = hit.distance;
    return &hit.collider->object().tag;
}

class Section : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(Section, ABikeDroppedAtTheSpawnPlaceLandsOnStreetAndRidesAlongX) {
    auto world = worldWith(GetParam());
    world->runFixedSteps(1); // the ride start creates the bike when it starts
    SceneObject* bike = world->scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    auto* body = bike->getComponent<RigidBody>();
    Vector3 start = world->scene().find("spawnplace")->transform().position();

    world->runFixedSteps(99); // two seconds from the drop
    Vector3 landed = body->position();
    EXPECT_LT(std::fabs(body->velocity().y), 0.2f) << "still falling or bouncing";
    EXPECT_NEAR(landed.x, start.x, 0.5f);
    EXPECT_GT(landed.y, start.y - 1.5f) << "fell through";
    float gap = 0;
    const std::string* tag = surfaceBelow(*world, landed, gap);
    ASSERT_NE(tag, nullptr) << "nothing under the bike";
    EXPECT_EQ(*tag, "Street");
    EXPECT_NEAR(gap, ridefixture::kStandInSize.y * 0.5f, 0.1f) << "resting on the surface";

    for (int i = 0; i < 150; ++i) {
        Vector3 v = body->velocity();
        body->setVelocity({12, v.y, v.z});
        world->runFixedSteps(1);
    }
    Vector3 rode = body->position();
    EXPECT_GT(rode.x - landed.x, 30.0f);
    tag = surfaceBelow(*world, rode, gap);
    ASSERT_NE(tag, nullptr) << "rode off the track at " << rode.x << ", " << rode.y << ", " << rode.z;
    EXPECT_LT(gap, 1.5f);
}

TEST_P(Section, RunsForKilometresOfRideableSurface) {
    auto world = worldWith(GetParam());
    world->runFrames(1);
    for (float ahead : {500.0f, 2000.0f, 5000.0f, 9000.0f}) {
        Vector3 above{391.18f + ahead, 30.0f, 41.8f};
        RaycastHit hit;
        ASSERT_TRUE(world->physics().raycast(above, Vector3::down(), hit, 200.0f)) << ahead << " m";
        const std::string& tag = hit.collider->object().tag;
        EXPECT_TRUE(tag == "Street" || tag == "grass" || tag == "dirt") << ahead << " m: " << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Ride, Section, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param); });

TEST(Courses, AreDistinctAndHaveRampsAndAStraight) {
    using content::ride::Course;
    const auto& defs = content::ride::courseDefs();
    ASSERT_EQ(defs.size(), 6u);
    std::vector<Course> courses;
    for (const auto& d : defs) courses.push_back(d.build());
    for (std::size_t a = 0; a < courses.size(); ++a)
        for (std::size_t b = a + 1; b < courses.size(); ++b) {
            float most = 0;
            for (float s = 0; s < 3000; s += 2)
                most = std::max(most, std::fabs(courses[a].heightAt(s) - courses[b].heightAt(s)));
            EXPECT_GT(most, 0.5f) << defs[a].path << " and " << defs[b].path << " ride the same";
        }
    // Something to jump or roll over on every course, and one long straight for top speed.
    bool longStraight = false;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        float low = 1e9f, high = -1e9f;
        for (float s = 0; s < 2500; s += 1) {
            low = std::min(low, courses[i].heightAt(s));
            high = std::max(high, courses[i].heightAt(s));
        }
        if (high - low < 0.01f) longStraight = true;
        else EXPECT_GT(high - low, 0.25f) << defs[i].path;
        EXPECT_GE(courses[i].length(), 9000.0f) << defs[i].path;
    }
    EXPECT_TRUE(longStraight);
}
