// The whole online race over a bad line: a fifth of the packets lost and a tenth of a second
// late each way between every rider and the server. Its own program, run alone: its worlds keep
// the wall clock's pace, and a machine busy with other tests would slow them, not the line.
#include "tests/content/race/RaceFlowFixture.hpp"

using namespace engine;
using race_flow::RaceFlow;

struct LossyRaceFlow : RaceFlow {
    LossyRaceFlow() { line = testing_net::LossyLine{0.20, 100, 19}; }
};

TEST_F(LossyRaceFlow, WithAFifthOfThePacketsLostAndATenthOfASecondLateTheRaceStillEndsAlike) {
    wholeRace();
    EXPECT_GT(relay->lost(), 100u) << "the line lost what it should";
    EXPECT_EQ(server->stats().timesRejected, 0u) << "an honest time is not refused for a slow line";
}
