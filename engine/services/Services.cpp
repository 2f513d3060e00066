/*
 * Builds the game's outbound links from one home page, and once a frame polls the leaderboard and
 * moves usage events along.
 */
#include "engine/services/Services.hpp"

#include "engine/net/LeaderboardBackend.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/LinkOpener.hpp"

namespace engine {

std::string linksUnder(ServiceSettings& settings, const std::string& homepage) {
    settings.storePage.clear();
    settings.developerPage.clear();
    settings.socialPage.clear();
    std::string base = homepage;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty() || isPlaceholderLink(base)) return {};
    // The page's own path is checked with the longest link, so every link passes the opener.
    if (std::string why = linkProblem(base + "/social"); !why.empty()) return why;
    // A path added after a query would become part of it: "page?x=1" would give "page?x=1/rate".
    if (base.find_first_of("?#") != std::string::npos) return "the home page holds a query or a fragment";
    settings.storePage = base + "/rate";
    settings.developerPage = base + "/games";
    settings.socialPage = base + "/social";
    return {};
}

// Polling comes first, so when it delivers a batch's answer, update() can send the next batch in
// the same frame.
void ServicesSystem::afterUpdate() {
    if (services_.leaderboard) services_.leaderboard->poll();
    if (services_.analytics) services_.analytics->update();
}

} // namespace engine
