/*
 * Gathers a profile's settings from its store and the environment, then builds the online and
 * local services from them. serviceSettings runs first, because the leaderboard, the race rooms
 * and the analytics all read their addresses or switches from its result. GameServices owns the
 * objects, while its `services` member holds plain pointers to them. An address that cannot be
 * used is logged and its service left out, and the rest is still built.
 */
#include "apps/wheelie/ServiceSetup.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/store/Store.hpp"
#include "game/race/rooms/RoomClient.hpp"
#include "game/services/online/LeaderboardClient.hpp"

// The packaging's home page; a build without one has no outbound links.
#ifndef WHEELIE_HOMEPAGE
#define WHEELIE_HOMEPAGE ""
#endif

namespace wheelie {

std::string homePage(const engine::Store& store) {
    // Unlike the server variables below, one set to an empty string counts here and hides both the
    // store's page and the packaged one.
    if (const char* env = std::getenv("WHEELIE_HOMEPAGE")) return env;
    if (store.hasKey("homepage")) return store.getString("homepage");
    return packagedHomePage();
}

const char* packagedHomePage() { return WHEELIE_HOMEPAGE; }

engine::ServiceSettings serviceSettings(const engine::Store& store, std::string* homepageProblem) {
    engine::ServiceSettings s;
    // linksUnder writes the links into `s` and returns why it refused the page, empty when it did
    // not.
    std::string why = engine::linksUnder(s, homePage(store));
    if (homepageProblem) *homepageProblem = why;
    if (std::string v = store.getString("leaderboardserver"); !v.empty()) s.leaderboardServer = v;
    // Read after the store's value so that the environment wins; an empty variable leaves the
    // store's choice standing.
    if (const char* env = std::getenv("WHEELIE_SERVER"); env && *env) s.leaderboardServer = env;
    if (std::string v = store.getString("raceserver"); !v.empty()) s.raceServer = v;
    if (const char* env = std::getenv("WHEELIE_RACE_SERVER"); env && *env) s.raceServer = env;
    s.shareUsageData = store.getInt("shareusagedata") != 0;
    return s;
}

bool parseHostPort(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    // The colon and at most five digits may remain, which also keeps atoi within range: in
    // "race:4000" the colon is at 4 of 9 characters, leaving 5, and the port is 4000; "a:123456"
    // leaves 7 and is refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() - colon > 6 ||
        text.find_first_not_of("0123456789", colon + 1) != std::string::npos)
        return false;
    const int p = std::atoi(text.c_str() + colon + 1);
    // Five digits can still say 0 or 70000. Both outputs are written only after this last check.
    if (p < 1 || p > 65535) return false;
    host = text.substr(0, colon);
    port = p;
    return true;
}

std::string accountFile(const std::string& profileDir) {
    return profileDir.empty() ? std::string()
                              : (std::filesystem::path(profileDir) / "leaderboard-account.json").string();
}

GameServices::~GameServices() {
    // Events still queued go now, while the leaderboard is still there to take them; what the
    // server does not take in time waits in the profile for the next start.
    if (analytics) analytics->shutdown(std::chrono::seconds(2));
    // The analytics hold a plain pointer to the leaderboard from setBackend, so they go first.
    analytics.reset();
    leaderboard.reset();
}

std::unique_ptr<GameServices> makeGameServices(engine::Store& store, const std::string& profileDir, engine::Log& log) {
    auto g = std::make_unique<GameServices>();
    std::string homepageProblem;
    g->services.settings = serviceSettings(store, &homepageProblem);
    // The page is text from outside, so the log line takes no more than its first 120 characters.
    if (!homepageProblem.empty())
        log.warning("No links to the game's pages: the home page '" + homePage(store).substr(0, 120) +
                    "' is refused (" + homepageProblem + ")");
    g->accounts = std::make_shared<net::AccountKeeper>(accountFile(profileDir));
    if (!g->accounts->loadProblem().empty()) log.warning(g->accounts->loadProblem());
    std::string error;
    // When the address does not parse, g->leaderboard stays null, and setBackend further down is
    // handed that null.
    if (auto address = net::parseServerUrl(g->services.settings.leaderboardServer, error)) {
        g->leaderboard =
            std::make_unique<net::AsyncLeaderboard>(*address, g->services.settings.leaderboardTitle, g->accounts);
        g->services.leaderboard = g->leaderboard.get();
    } else {
        log.error("No online leaderboard: " + error);
    }
    // The lobby the garage's Online button opens races on this server; the account the
    // leaderboards know the player by earns the rating points.
    const std::string& race = g->services.settings.raceServer;
    net::RoomClientSettings rs;
    if (!parseHostPort(race, rs.host, rs.port)) {
        log.error("No online race: the race server '" + race + "' is not HOST:PORT");
    } else {
        // The account is looked up under the leaderboard server's address, not the race server's;
        // without one the rooms are configured with no account filled in.
        if (auto c = g->accounts->get(g->services.settings.leaderboardServer)) {
            rs.account = c->account;
            rs.secret = c->secret;
        }
        g->rooms = std::make_unique<net::RoomClient>();
        g->rooms->configure(rs);
        g->services.rooms = g->rooms.get();
    }
    g->links = std::make_unique<engine::LinkOpener>(log);
    g->services.links = g->links.get();
    g->ads = std::make_unique<engine::AdService>();
    g->services.ads = g->ads.get();
    // An absent key means the player has not been asked, so the ad service keeps its own default
    // instead of a No.
    if (store.hasKey("sponsorcards"))
        g->ads->settings.cards = store.getInt("sponsorcards") == 1 ? engine::CardConsent::Yes : engine::CardConsent::No;
    // Holds the store by reference: the store must live as long as the ad service can call this.
    g->ads->onCardConsent = [&store](bool yes) { store.setInt("sponsorcards", yes ? 1 : 0); };
    // Without a profile folder the event log gets an empty path, and no queue file is named below.
    g->analytics = std::make_unique<engine::Analytics>(
        profileDir.empty() ? std::string() : (std::filesystem::path(profileDir) / "events.jsonl").string(), log);
    g->analytics->setBackend(g->leaderboard.get());
    g->analytics->setSharing(g->services.settings.shareUsageData);
    if (!profileDir.empty())
        g->analytics->keepQueueIn((std::filesystem::path(profileDir) / "events-queue.jsonl").string());
    g->services.analytics = g->analytics.get();
    return g;
}

} // namespace wheelie
