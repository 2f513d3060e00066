#pragma once
// The online lobby: log-in with the stored name, the room list, creating a room for the chosen
// track or joining one (a random one, or a new one when none is open), the player list with
// ready marks, the master's start that loads the track for everyone, the rating points, and
// the connection's state, ping and any reason it failed.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Text;
class InputField;
} // namespace engine

namespace game {

class lobby : public engine::Behaviour {
public:
    engine::InputField* roomField = nullptr;
    engine::Text* statusText = nullptr;  // connection, ping, what went wrong
    engine::Text* ratingText = nullptr;  // "My rating points: "
    engine::Text* roomsText = nullptr;   // the room list
    engine::Text* playersText = nullptr; // the room's players with "Ready!" / "Ready?"

    // A player who came with a room to join: join it or create it, be ready, and as master start
    // once this many are in and ready (0: wait for the start button).
    std::string autoRoom;
    int autoStartPlayers = 0;

    std::string status; // as shown

    void start() override;
    void update() override;

    void login();
    void createroom();
    void joinrandom();
    void joinnamed(const std::string& name);
    void jointyped(); // the room named in the field, as the list shows it or with its prefix
    void listrooms();
    void ready();
    void startmatch();
    void lobbystapois();
    const engine::MessageTable* messages() const override;

private:
    void show();
    bool randomJoin_ = false;
    bool autoJoin_ = false;
    bool joinedOnce_ = false;
    float listTimer_ = 0;
    int rejoins_ = 0;
};

} // namespace game
