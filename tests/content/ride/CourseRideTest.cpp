// Every section ridden by real bikes in the real ride scene, through the keys a player presses:
// at full throttle, and at full throttle holding a wheelie, a bike gets along the whole of each
// course's pattern without stopping for good, dropping under the road or throwing its rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/ride/Course.hpp"
#include "content/ride/Track.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/progress/restart.hpp"
#include "game/world/RoadAhead.hpp"

using namespace engine;
using content::ride::Course;
using content::ride::kTrackOrigin;

namespace {

// Level 2 rides "endless6" and asks for an endo, which neither plan here ever makes: the ride
// never ends in a won level. Its section template is swapped for the one under test.
constexpr int kLevel = 2;
constexpr const char* kLevelSection = "endless6";

enum class Plan { Throttle, Wheelie };

struct Case {
    const char* section;
    float distance; // metres of the course to ride: the start flat and every piece of its pattern
    int bike;
    Plan plan;
};

Course courseOf(const std::string& section) {
    for (const auto& d : content::ride::courseDefs())
        if (section == d.path) return d.build();
    ADD_FAILURE() << "no course " << section;
    return Course();
}

struct SectionRide {
    Runtime rt{[] {
        RuntimeOptions o;
        o.echoLog = false;
        return o;
    }()};
    Course course;

    SectionRide(const char* section, int bike) : course(courseOf(section)) {
        content::registerContent(rt);
        // The level's own section slot builds the section under test; its pieces keep their own
        // template paths, so the road ahead continues it with itself.
        auto shared = std::make_shared<Course>(course);
        rt.templates().add(kLevelSection,
                           [shared, section](Scene& s) { return content::ride::buildTrack(s, section, *shared); });
        Store& p = rt.prefs();
        p.setInt("maa", kLevel);
        p.setInt("mopo", bike);
        content::storeBaseValues(p, bike);
        rt.scenes().loadNow(game::restart::sceneForLevel(kLevel));
        rt.runFrames(75, 0.02); // settles and goes live after its one-second look-up
    }

    SceneObject* mopo() { return rt.scene().find("mopo"); }
    game::BikeControl& bike() { return *mopo()->getComponent<game::BikeControl>(); }
    RigidBody& body() { return *mopo()->getComponent<RigidBody>(); }
    float along() { return body().position().x - kTrackOrigin.x; }
    // The surface under the bike's line, the section following itself.
    float roadAt(float s) {
        float lap = std::floor(s / course.length());
        return kTrackOrigin.y + course.heightAt(s - lap * course.length());
    }
};

std::string name(const Case& c) {
    std::ostringstream o;
    o << c.section << "_bike" << c.bike << (c.plan == Plan::Throttle ? "_throttle" : "_wheelie");
    return o.str();
}

// Bikes that span the range: the slowest small bike, the quad, a superbike, the fastest and the
// shortest. WHEELIE_ALL_BIKES=1 rides all fourteen.
std::vector<int> bikes() {
    if (const char* all = std::getenv("WHEELIE_ALL_BIKES"); all && *all == '1') {
        std::vector<int> b;
        for (int i = 0; i < 14; ++i) b.push_back(i);
        return b;
    }
    return {0, 4, 8, 12, 13};
}

std::vector<Case> cases() {
    // Each past the end of its first pattern; the speedway's opens after its two-kilometre straight.
    const std::pair<const char*, float> sections[] = {{"endless", 2000},  {"endless2", 2800}, {"endless3", 2000},
                                                      {"endless4", 2000}, {"endless5", 3400}, {"endless6", 5000}};
    std::vector<Case> out;
    for (auto [section, distance] : sections)
        for (int b : bikes())
            for (Plan p : {Plan::Throttle, Plan::Wheelie}) out.push_back({section, distance, b, p});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << name(c); }

class CourseRide : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(CourseRide, GetsAlongTheWholePatternWithoutStickingOrFalling) {
    const Case& c = GetParam();
    SectionRide r(c.section, c.bike);
    ASSERT_NE(r.mopo(), nullptr);
    ASSERT_EQ(r.bike().live.ready, 1);
    auto* road = r.rt.scene().find("endless")->getComponent<game::RoadAhead>();
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->piecePath, content::ride::piecePrefix(c.section)) << "the level rides another section";

    r.rt.input().setKey(Key::D, true);
    bool pulling = false;
    float best = r.along();
    float bestAt = 0;
    const float dt = 0.02f;
    std::vector<std::string> trail(25);
    size_t trailAt = 0;
    for (float t = 0; r.along() < c.distance; t += dt) {
        if (c.plan == Plan::Throttle) {
            // A rider at full throttle keeps the front down when it lifts by itself.
            r.rt.input().setKey(Key::S, r.bike().drive().Wheelie > 20);
        } else {
            // Pulled back from a run-up speed, let down at 40 degrees and pulled again below 25:
            // the wheelie is held all the way, as a player holds one.
            game::BikeControl& b = r.bike();
            float start = std::min(40.0f, b.bikeSetting.LimitForwardSpeed * 0.5f);
            if (b.drive().Wheelie > 40) pulling = false;
            else if (b.drive().Wheelie < 25 && (b.drive().speed > start || b.drive().Wheelie > 1)) pulling = true;
            r.rt.input().setKey(Key::W, pulling);
            // The Turbo Busa lifts by itself under throttle: past 60 degrees the rider leans in.
            r.rt.input().setKey(Key::S, b.drive().Wheelie > 60);
        }
        r.rt.runFrames(1, dt);
        // The level's clock is not what is tested here.
        r.bike().level.haastetimer = 600;

        float s = r.along();
        Vector3 p = r.body().position();
        // The last second of the ride, for the message of a failure.
        {
            std::ostringstream o;
            o << "  " << s << " m: " << p.y - r.roadAt(s) << " above, v (" << r.body().velocity().x << ", "
              << r.body().velocity().y << ")";
            trail[trailAt++ % trail.size()] = o.str();
        }
        auto history = [&] {
            std::string out = "\n";
            for (size_t i = 0; i < trail.size(); ++i) out += trail[(trailAt + i) % trail.size()] + "\n";
            return out;
        };
        ASSERT_FALSE(r.bike().live.crash || r.bike().live.ready != 1)
            << "the rider fell at " << s << " m, " << p.y - r.roadAt(s) << " m above the road, speed "
            << r.bike().drive().speed << history();
        ASSERT_GT(p.y, r.roadAt(s) - 0.5f) << "under the road at " << s << " m" << history();
        if (s > best + 0.5f) {
            best = s;
            bestAt = t;
        }
        ASSERT_LT(t - bestAt, 3.0f) << "stuck at " << s << " m, " << p.y - r.roadAt(s) << " m above the road, gear "
                                    << r.bike().drive().currentGear << ", speed " << r.bike().drive().speed;
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, CourseRide, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return name(info.param); });

// Flights off the kicker park's pattern at full throttle: each kicker and the table throw the
// bike clear of the road. Printed as a table of take-off points and times in the air.
TEST(CourseRide, TheKickerParkThrowsEveryBikeIntoTheAir) {
    for (int bike : {0, 4, 8, 12, 13}) {
        SectionRide r("endless4", bike);
        r.rt.input().setKey(Key::D, true);
        auto* front =
            r.mopo()->transform().findInDescendants("WheelFrontWheelCollider")->object().getComponent<WheelCollider>();
        auto* rear =
            r.mopo()->transform().findInDescendants("WheelBackWheelCollider")->object().getComponent<WheelCollider>();
        ASSERT_TRUE(front && rear);
        std::vector<std::pair<float, float>> flights; // take-off point, seconds in the air
        float airborne = 0, from = 0, highest = 0;
        std::string line;
        while (r.along() < 1000) {
            r.rt.input().setKey(Key::S, r.bike().drive().Wheelie > 20);
            r.rt.runFrames(1, 0.02);
            r.bike().level.haastetimer = 600;
            ASSERT_FALSE(r.bike().live.crash) << "bike " << bike << " fell at " << r.along();
            bool air = !front->isGrounded() && !rear->isGrounded();
            if (air) {
                if (airborne == 0) from = r.along();
                airborne += 0.02f;
                highest = std::max(highest, r.body().position().y - r.roadAt(r.along()));
            } else if (airborne > 0) {
                if (airborne >= 0.1f) flights.push_back({from, airborne});
                airborne = 0;
            }
        }
        std::ostringstream o;
        o << "bike " << bike << " (" << content::bikeStats(bike).speed << " km/h):";
        int clear = 0;
        for (auto [at, t] : flights) {
            o << " " << static_cast<int>(at) << " m " << t << " s;";
            if (t >= 0.2f) ++clear;
        }
        o << " highest " << highest << " m";
        std::printf("%s\n", o.str().c_str());
        // The pattern has four kickers and a table between 150 and 1000 m.
        EXPECT_GE(clear, 4) << o.str();
    }
}
