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
    // The outbound links, all under the game's home page (see linksUnder); empty when there is
    // no page, and a button that would open one then hides itself and pays nothing.
    std::string storePage;       // the rating prompt's link
    std::string developerPage;   // "more games" and the settings' link panel
    std::string socialPage;      // the garage's coin gift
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

// Points the three links at `homepage`'s /rate, /games and /social. A page that is empty, a
// reserved example or test name (the build's placeholder is one), or not a plain http(s)
// address leaves every link empty; the return says why when the address was refused.
std::string linksUnder(ServiceSettings& settings, const std::string& homepage);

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
