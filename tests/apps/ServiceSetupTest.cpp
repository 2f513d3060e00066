// Where the game's home page comes from: the environment, then the profile, then the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "apps/wheelie/ServiceSetup.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"

namespace {

// Sets or clears $WHEELIE_HOMEPAGE for one case and puts back what was there.
struct HomepageEnv {
    // Empty when the variable was not set at all, which differs from set to "": the destructor
    // unsets it in the first case and writes the empty text back in the second.
    std::optional<std::string> before;
    explicit HomepageEnv(const char* value) {
        if (const char* v = std::getenv("WHEELIE_HOMEPAGE")) before = v;
        // Null and "" are two different cases: with the variable unset the profile is asked, while
        // an empty one still overrides the profile.
        if (value) ::setenv("WHEELIE_HOMEPAGE", value, 1);
        else ::unsetenv("WHEELIE_HOMEPAGE");
    }
    ~HomepageEnv() {
        if (before) ::setenv("WHEELIE_HOMEPAGE", before->c_str(), 1);
        else ::unsetenv("WHEELIE_HOMEPAGE");
    }
};

} // namespace

// The first source that is present decides, even when it gives no link: an empty or ftp
// environment value yields "" although the profile names a page.
TEST(HomePage, TheEnvironmentThenTheProfileThenTheBuildSayWhereTheLinksGo) {
    struct Case {
        const char* env;     // nullptr: unset
        const char* profile; // nullptr: no "homepage" key
        const char* social;  // the gift's link; "" none
    } cases[] = {
        {nullptr, nullptr, nullptr}, // the build's page, checked below
        {nullptr, "https://profile.games", "https://profile.games/social"},
        {"https://env.games/", "https://profile.games", "https://env.games/social"},
        {"", "https://profile.games", ""},
        {nullptr, "", ""},
        {"https://wheelie.example.org", nullptr, ""},
        {"ftp://env.games", "https://profile.games", ""},
    };
    for (const Case& c : cases) {
        // Must be set before serviceSettings() reads the environment. It is undone at the end of
        // each pass, the `continue` included, so no case sees the value of the one before.
        HomepageEnv env(c.env);
        auto store = engine::makeMemoryStore();
        if (c.profile) store->setString("homepage", c.profile);
        std::string why;
        engine::ServiceSettings s = wheelie::serviceSettings(*store, &why);
        // With neither source set the link depends on the build, so the expected one is derived
        // from packagedHomePage() instead of being written out.
        if (!c.social) {
            engine::ServiceSettings built;
            engine::linksUnder(built, wheelie::packagedHomePage());
            EXPECT_EQ(s.socialPage, built.socialPage);
            continue;
        }
        EXPECT_EQ(s.socialPage, c.social) << (c.env ? c.env : "-") << " " << (c.profile ? c.profile : "-");
        // Only the ftp address gives a reason in `why`; the other cases without a link leave it
        // empty.
        EXPECT_EQ(why.empty(), std::string(c.env ? c.env : "") != "ftp://env.games");
    }
}

TEST(SponsorCards, TheProfileKeepsThePlayersAnswer) {
    struct Case {
        std::optional<int> stored;
        engine::CardConsent expected;
    } cases[] = {{std::nullopt, engine::CardConsent::Ask}, {1, engine::CardConsent::Yes}, {0, engine::CardConsent::No}};
    for (const Case& c : cases) {
        auto store = engine::makeMemoryStore();
        if (c.stored) store->setInt("sponsorcards", *c.stored);
        engine::Log log;
        auto services = wheelie::makeGameServices(*store, "", log);
        ASSERT_TRUE(services->ads);
        EXPECT_EQ(services->ads->settings.cards, c.expected);
        // Both answers are given from each starting state, so a stored 1 or 0 is shown to be
        // replaceable later.
        services->ads->answerCardQuestion(true);
        EXPECT_EQ(store->getInt("sponsorcards"), 1);
        services->ads->answerCardQuestion(false);
        EXPECT_EQ(store->getInt("sponsorcards"), 0);
        EXPECT_EQ(services->ads->settings.cards, engine::CardConsent::No);
    }
}
