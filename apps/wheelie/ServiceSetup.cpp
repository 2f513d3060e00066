#include "apps/wheelie/ServiceSetup.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/net/LeaderboardClient.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/store/Store.hpp"

namespace wheelie {

engine::ServiceSettings serviceSettings(const engine::Store& store) {
    engine::ServiceSettings s;
    if (std::string v = store.getString("leaderboardserver"); !v.empty()) s.leaderboardServer = v;
    if (const char* env = std::getenv("WHEELIE_SERVER"); env && *env) s.leaderboardServer = env;
    s.shareUsageData = store.getInt("shareusagedata") != 0;
    return s;
}

std::string accountFile(const std::string& profileDir) {
    return profileDir.empty() ? std::string()
                              : (std::filesystem::path(profileDir) / "leaderboard-account.json").string();
}

GameServices::~GameServices() {
    // Events still queued go now, while the leaderboard is still there to take them; what the
    // server does not take in time waits in the profile for the next start.
    if (analytics) analytics->shutdown(std::chrono::seconds(2));
    analytics.reset();
    leaderboard.reset();
}

std::unique_ptr<GameServices> makeGameServices(const engine::Store& store, const std::string& profileDir,
                                               engine::Log& log) {
    auto g = std::make_unique<GameServices>();
    g->services.settings = serviceSettings(store);
    g->accounts = std::make_shared<net::AccountKeeper>(accountFile(profileDir));
    if (!g->accounts->loadProblem().empty()) log.warning(g->accounts->loadProblem());
    std::string error;
    if (auto address = net::parseServerUrl(g->services.settings.leaderboardServer, error)) {
        g->leaderboard =
            std::make_unique<net::AsyncLeaderboard>(*address, g->services.settings.leaderboardTitle, g->accounts);
        g->services.leaderboard = g->leaderboard.get();
    } else {
        log.error("No online leaderboard: " + error);
    }
    g->links = std::make_unique<engine::LinkOpener>(log);
    g->services.links = g->links.get();
    g->ads = std::make_unique<engine::AdService>();
    g->services.ads = g->ads.get();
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
