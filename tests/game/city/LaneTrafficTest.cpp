// The lane traffic round the bike: which cars it builds, and where it builds none.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.hpp"
#include "engine/scene/Scene.hpp"
#include "game/city/LaneTraffic.hpp"

using namespace engine;

namespace {

// Lanes with waypoints from 0 to 300 and a bike at `bikeX`; the car templates count what they build.
struct Lanes {
    explicit Lanes(float bikeX)
        : h([bikeX](Scene& s) {
              s.createObject("mopo")->transform().setPosition({bikeX, 0, 15});
              for (float x = 0; x <= 300; x += 15) {
                  s.createObject("laneR1")->transform().setPosition({x, 0.5f, 15});
                  s.createObject("laneL1")->transform().setPosition({x, 0.5f, 18.5f});
              }
              auto* lt = s.createObject("lanetraffic")->addComponent<game::LaneTraffic>();
              lt->perLane = 1;
          }) {
        for (int i = 0; i < 4; ++i)
            h.runtime.templates().add("city/lanecar" + std::to_string(i), [this, i](Scene& s) {
                built += std::to_string(i);
                return s.createObject("lanecar");
            });
    }
    Harness h;
    std::string built; // the kinds built, in order
};

} // namespace

TEST(LaneTraffic, BuildsNoCarWhereItsLaneHasNoWaypointAndTheNextCarKeepsItsKind) {
    Lanes inside(100);
    inside.h.frames(110);
    EXPECT_EQ(inside.built, "01") << "one car a lane, the kinds in turn";

    // Near the end, the right-hand car would come in 110 ahead, past the last waypoint, off the street.
    Lanes nearEnd(420);
    nearEnd.h.frames(110);
    EXPECT_EQ(nearEnd.built, "");

    // A bike fallen far below the street: a car by the lane would be out of its reach at once.
    Lanes fallen(100);
    fallen.h.find("mopo")->transform().setPosition({100, -500, 15});
    fallen.h.frames(110);
    EXPECT_EQ(fallen.built, "");

    // Far past the lanes' end a car would find no waypoint and take itself away at once.
    Lanes past(2000);
    past.h.frames(330);
    EXPECT_EQ(past.built, "");
    EXPECT_EQ(past.h.find("lanecar"), nullptr);

    // Back within reach of the lanes, the kinds go on where they would have been.
    past.h.find("mopo")->transform().setPosition({100, 0, 15});
    past.h.frames(110);
    EXPECT_EQ(past.built, "23") << "the six cars not built took their turns";
}
