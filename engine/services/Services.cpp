/*
 * Polls the leaderboard before updating usage events, so a batch answered now lets the next leave
 * this frame.
 */
#include "engine/services/Services.hpp"

#include "engine/net/LeaderboardClient.hpp"
#include "engine/services/Analytics.hpp"

namespace engine {

void ServicesSystem::afterUpdate() {
    if (services_.leaderboard) services_.leaderboard->poll();
    if (services_.analytics) services_.analytics->update();
}

} // namespace engine
