// The ride rides the bike as the garage built it: the top speed the garage quotes for a build is
// the one the bike runs up to on level 1 with the throttle held.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "game/progress/BikeBuild.hpp"
#include "tests/apps/ReportLine.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;

// One build to try: `build` writes its parts into a profile's store before the ride, and `what`
// labels the failures.
struct Built {
    const char* what;
    std::function<void(engine::Store&)> build;
};

TEST(BuiltBikeRide, TheRideRunsUpToTheTopSpeedTheGarageQuotes) {
    const Built builds[] = {
        {"stock", [](engine::Store&) {}},
        {"motor 10", [](engine::Store& p) { p.setInt("mopo0motor", 10); }},
        {"motor 5, turbo 5", [](engine::Store& p) { p.setInt("mopo0motor", 5), p.setInt("mopo0turbo", 5); }},
        {"short gearing", [](engine::Store& p) { p.setFloat("0wheelamount", 0.8f); }},
    };
    double stockTop = 0;
    for (const Built& b : builds) {
        // Each build gets its own home, so the keys one build sets can't carry over to the next.
        TempDir home;
        const std::string profile = home.file("p");
        int quoted = 0;
        {
            // This block closes the store at its end, before the program opens the same profile
            // for the ride.
            std::filesystem::create_directories(profile);
            engine::Log log;
            log.setEcho(false);
            auto p = engine::openSqliteStore(profile + "/progress.db", log);
            ASSERT_TRUE(p);
            b.build(*p);
            // The quote is read after the build's keys are in, from the store the ride will use.
            quoted = game::bikebuild::topSpeedKmh(*p, 0, {70, 40, 45, 40, 80, 40, 80, 30});
        }
        // Bike 0 has to match the mopo0 keys and the index given to topSpeedKmh, or quote and ride
        // would be about different bikes.
        auto j = testing::reportOf(home, {"--level", "1", "--bike", "0", "--autopilot", "throttle", "--seconds", "20"});
        ASSERT_TRUE(j.is_object()) << b.what;
        const double top = j["max_speed"].get<double>();
        EXPECT_FALSE(j["crashed"].get<bool>()) << b.what;
        // The ride may miss the quote by 3% either way: a quote of 100 accepts 97 to 103.
        EXPECT_GE(top, quoted * 0.97) << b.what << ": quoted " << quoted;
        EXPECT_LE(top, quoted * 1.03) << b.what << ": quoted " << quoted;
        // This compares pointers, not text: it holds just for the array's first entry, which runs
        // first and so sets stockTop before a later build needs it.
        if (b.what == builds[0].what) {
            stockTop = top;
        } else if (quoted > 70) {
            // A build quoted at 70 or less is held to its own quote alone.
            EXPECT_GT(top, stockTop + 3) << b.what << " rides faster than stock";
        }
    }
}

} // namespace
} // namespace wheelie
