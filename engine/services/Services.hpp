#pragma once
// The outside services a world's behaviours may use: the leaderboard backend, usage events and
// the desktop's link opener. Whoever makes the world owns them and puts this into its context;
// any of them may be missing, and a behaviour then goes without.
#include <string>

#include "engine/scene/Context.hpp"
#include "engine/scene/System.hpp"

namespace net {
class LeaderboardBackend;
class RoomClient;
} // namespace net

namespace engine {

class Analytics;
class LinkOpener;
class AdService;

// The service identifiers and addresses the game is configured with.
struct ServiceSettings {
    std::string leaderboardServer = "http://127.0.0.1:8787"; // a wheelie-server on this machine
    std::string raceServer = "127.0.0.1:8788";               // its race rooms, HOST:PORT
    std::string leaderboardTitle = "wheelie";
    std::string storePage = "https://wheelie.example.org/rate";      // the rating prompt's link
    std::string developerPage = "https://wheelie.example.org/games"; // "more games"
    std::string socialPage = "https://wheelie.example.org/social";   // the garage's coin gift
    bool shareUsageData = false; // events go to the server only when the player says so
};

class Services {
public:
    net::LeaderboardBackend* leaderboard = nullptr;
    net::RoomClient* rooms = nullptr; // the race rooms; the online lobby and races use it
    Analytics* analytics = nullptr;
    LinkOpener* links = nullptr;
    AdService* ads = nullptr;
    ServiceSettings settings;
};

// The world's advertising, or nullptr when it has none.
inline AdService* adsOf(const Context& ctx) { return ctx.services ? ctx.services->ads : nullptr; }

// Hands the services' answers to the game's thread once a frame.
class ServicesSystem final : public System {
public:
    explicit ServicesSystem(Services& services) : services_(services) {}
    void afterUpdate() override;

private:
    Services& services_;
};

} // namespace engine
