#pragma once
// Signs the player in to the platform's social service before the shop opens. On a desktop
// that service is the game's own leaderboard account: the same id the boards use.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class LeaderboardManager : public engine::Behaviour {
public:
    std::string email = "ggg";
    std::string myname = "wtf";
    // The platform boards' names, kept for the scene; no operation uses them.
    std::string leaderboardwheelie, leaderboardendo, leaderboardtotal, leaderboardtaillight, leaderboardlava,
        leaderboarddrift, leaderboardhyppy, leaderboarddriftmeter, leaderboardfly, leaderboardchallenge,
        leaderboardfastest, leaderboardtimeattack, leaderboardtimeattack2, leaderboardtimeattack3,
        leaderboardtimeattack4;

    void kirjaaennenostoo();
    // The platform's score posts: this game keeps its boards on its own server (rankingoma).
    void noAction() {}

    const engine::MessageTable* messages() const override;
};

} // namespace game
