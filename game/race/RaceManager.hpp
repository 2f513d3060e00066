#pragma once
// The race room manager of an online race scene: it publishes that the scene has loaded,
// creates this player's bicycle as a networked object and the others' as they come, starts the
// countdown when everyone is in (master), sends the own bicycle's state twenty times a second,
// publishes the finish, ranks the riders ten seconds after it, pays the winner, shows the end
// notice for five seconds and goes back to the lobby. A lost connection goes back at once,
// with the reason.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "game/race/RaceResults.hpp"

namespace engine {
class Text;
}

namespace game {

class RaceManager : public engine::Behaviour {
public:
    engine::Text* InfoText = nullptr;
    int mopo = 0;
    float omaaika = 0; // own race time, ms
    int voitti = 0;
    int osankunto0 = 0, osankunto1 = 0, osankunto2 = 0, osankunto3 = 0, osankunto4 = 0, osankunto5 = 0, osankunto6 = 0;
    int howmanyonlinewins = 0;
    int aika1 = 0, aika2 = 0, aika3 = 0, aika4 = 0;
    int aikaa[4] = {0, 0, 0, 0};
    std::string mymessage;
    int munarvo = 0;
    int vihollisarvo = 0;
    int munnumero = -1;
    int voitin = 0;

    // -- set by the content ---------------------------------------------------------------------
    std::string bicyclePrefix = "bicycles/mopo"; // the template of networked asset "mopo" + number
    int lobbyScene = 5;
    int countdownMs = 3000; // the shared start countdown the master sets once all have loaded
    float noticeSeconds = 5;
    float resultDelaySeconds = 10;
    float echoWaitSeconds = 3; // for the room's answer to the own "PlayerLives"
    float rejoinSeconds = 10;  // a lost line is joined again for as long as the room holds the place

    // -- what the race came to, for the report --------------------------------------------------
    bool resultsShown = false;
    bool over = false;     // back to the lobby
    std::string reason;    // why it went back early, when it did
    int place = 0;         // the server's place; 0 not ranked
    int serverPoints = -1; // the server's rating points for this race; -1 none came
    int serverRating = -1;
    std::vector<race::RaceRow> results; // the list as the result check saw it

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void itsemaaliin();
    void resultCheck();
    void naytascoreet();
    void laitaviesti();
    void poistuu();
    void etsipelaajat();
    const engine::MessageTable* messages() const override;

private:
    void createBicycle();
    void spawned(int view, int owner, const std::string& asset);
    void backToLobby(const std::string& why);
    engine::Routine lataavaa();
    engine::Routine endNotice(std::string winner);
    engine::Routine leaveAfter(float seconds);
    engine::Routine findPlayersAfter();
    std::vector<race::RaceRow> rows() const;
    engine::SceneObject* own_ = nullptr;
    int ownView_ = 0;
    bool startSent_ = false;
    bool started_ = false;
    std::map<int, int> startFor_; // the start signals heard, by view
    bool leaving_ = false;
    bool countdownExpired_ = false;
    bool checked_ = false;
    float stateTimer_ = 0;
    double lostAt_ = -1; // when the line went down, on the wall clock; -1 while it is up
    std::string lostWhy_;
};

} // namespace game
