#pragma once
// The game's outside services for one profile: where the leaderboard server is, the account
// file, the usage-event log and whether the player shares usage data.
#include <memory>
#include <string>

#include "engine/services/Services.hpp"

namespace engine {
class Store;
class Log;
class Analytics;
class LinkOpener;
class AdService;
} // namespace engine

namespace net {
class AccountKeeper;
class AsyncLeaderboard;
class RoomClient;
} // namespace net

namespace wheelie {

// The settings a profile's store and the environment give: "leaderboardserver" (text) or
// $WHEELIE_SERVER for the server address, "raceserver" (HOST:PORT) or $WHEELIE_RACE_SERVER for its
// race rooms, "shareusagedata" (1 on) for sharing usage events, and the home page the outbound
// links live under (homePage). `homepageProblem`, when given, says why a page was refused.
engine::ServiceSettings serviceSettings(const engine::Store& store, std::string* homepageProblem = nullptr);

// The game's home page: $WHEELIE_HOMEPAGE when it is set (empty too: no page), else the profile's
// "homepage" setting when it has one, else the page the build was packaged with (WHEELIE_HOMEPAGE
// in CMake).
std::string homePage(const engine::Store& store);
const char* packagedHomePage();

// "HOST:PORT" with a port 1 to 65535 written in digits; false leaves `host` and `port` alone.
bool parseHostPort(const std::string& text, std::string& host, int& port);

// The account file inside a profile folder; empty when there is no folder (nothing is kept).
std::string accountFile(const std::string& profileDir);

// Everything a game world's Services point at, owned together.
struct GameServices {
    engine::Services services;
    std::shared_ptr<net::AccountKeeper> accounts;
    std::unique_ptr<net::AsyncLeaderboard> leaderboard;
    std::unique_ptr<engine::LinkOpener> links;
    std::unique_ptr<engine::AdService> ads;
    // The race rooms, configured but not connected: the lobby connects when the player opens it.
    std::unique_ptr<net::RoomClient> rooms;
    std::unique_ptr<engine::Analytics> analytics; // last: it is answered by the leaderboard
    ~GameServices();
};

// The sponsor card's consent is the profile's "sponsorcards" (1 yes, 0 no, absent: not asked
// yet), and the player's answer is kept there. A bad server address is reported once on `log` and leaves the world
// without a leaderboard (the board then says it is unavailable). `log` must outlive the services.
std::unique_ptr<GameServices> makeGameServices(engine::Store& store, const std::string& profileDir, engine::Log& log);

} // namespace wheelie
