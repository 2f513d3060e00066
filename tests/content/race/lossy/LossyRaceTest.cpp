// The whole online race over a bad line: a fifth of the packets lost and a tenth of a second
// late each way between every rider and the server. Its own program, run alone: its worlds keep
// the wall clock's pace, and a machine busy with other tests would slow them, not the line.
#include <cstdlib>

#include "tests/content/race/RaceFlowFixture.hpp"

using namespace engine;
using race_flow::RaceFlow;

struct LossyRaceFlow : RaceFlow {
    LossyRaceFlow() {
        // WHEELIE_LOSSY_SEED gives the line another run of losses (to try many).
        const char* seed = std::getenv("WHEELIE_LOSSY_SEED");
        line =
            testing_net::LossyLine{0.20, 100, seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 19u};
    }
};

TEST_F(LossyRaceFlow, WithAFifthOfThePacketsLostAndATenthOfASecondLateTheRaceStillEndsAlike) {
    wholeRace();
    EXPECT_GT(relay->lost(), 100u) << "the line lost what it should";
    EXPECT_EQ(server->stats().timesRejected, 0u) << "an honest time is not refused for a slow line";
}
