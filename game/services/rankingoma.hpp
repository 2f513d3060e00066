#pragma once
// The garage's ranking menu: opening a board signs in, posts the own record by the board's
// rule, sets the display name, waits two seconds and shows the top 50. Each step starts from
// the answer of the one before; the backend is the world's leaderboard service.
//
// On a desktop a board that cannot be had says so: when a step fails (or there is no backend),
// the loading indicator goes and "mydailyscore" reads "Leaderboard unavailable".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace net {
class LeaderboardBackend;
struct Board;
} // namespace net

namespace game {

class rankingoma : public engine::Behaviour {
public:
    int tauluon = 0;
    std::string email = "0";
    int howmanys = 1;
    std::string loading; // template path of the loading indicator
    engine::SceneObject* rankingcontent = nullptr;
    std::vector<engine::SceneObject*> respawns;

    static constexpr const char* Unavailable = "Leaderboard unavailable";

    void gotoleadernow(int taulu);
    void loginfabiinjalatausldeader();
    void savetaleaderboard();
    void paivitanimi();
    void lataajaeka();
    engine::Routine lataaleadermyohas();
    void lataaleaderboard();

    const engine::MessageTable* messages() const override;

private:
    net::LeaderboardBackend* backend() const;
    void showBoard(const net::Board& board);
    void unavailable();
    // Each opening has its number; answers to an earlier one are dropped.
    std::uint64_t opening_ = 0;
};

} // namespace game
