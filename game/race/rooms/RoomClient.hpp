#pragma once
// The multiplayer client: a connection to wheelie-server's race rooms, the lobby's room list,
// the player list with properties and scores, networked objects with their owner, remote calls
// through an object's view, the shared start countdown and the master's scene for everyone.
// Everything arrives through poll(): call it once a frame, then read the state or take the
// events. The server decides; the client's view of the room is the last snapshot it sent.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector.hpp"
#include "protocol/Room.hpp"

namespace net {

enum class RoomConnection { Disconnected, Connecting, Connected, InRoom };

struct RoomPlayer {
    int id = 0;
    std::string name;
    int score = 0;       // the negative race time in milliseconds; 0 before the finish
    bool present = true; // false while a dropped player's place is held
    std::map<std::string, int> properties;
    int property(const std::string& key, int fallback = 0) const {
        auto it = properties.find(key);
        return it == properties.end() ? fallback : it->second;
    }
};

struct RoomListing {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
};

struct NetObject {
    int view = 0;
    int owner = 0;
    std::string asset;
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// One received state of a remote object, stamped with the receiver's clock (ms).
struct NetState {
    std::int64_t receivedMs = 0;
    std::int32_t senderMs = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;
};

struct RoomEvent {
    enum class Kind {
        Connected,     // welcomed by the server (resumed = the held place was given back)
        ConnectFailed, // text says why
        Disconnected,  // text says why
        Refused,       // the server said no: code, text
        RoomChanged,   // a new snapshot; `player`/`key` set for each changed property
        PropertyChanged,
        Spawned,   // view
        Destroyed, // view
        Rpc,       // view, name, arg, player = sender
        LoadLevel, // arg = scene
        CountdownExpired,
        RoomList,
        Result, // arg = points, rating, place
    };
    Kind kind = Kind::RoomChanged;
    int view = 0;
    int player = 0;
    int arg = 0;
    int rating = -1;
    int place = 0;
    bool resumed = false;
    protocol::room::Refusal code = protocol::room::Refusal::BadValue;
    std::string name; // remote call name, property key
    std::string text;
};

struct RoomClientSettings {
    std::string host = "127.0.0.1";
    int port = protocol::room::DefaultPort;
    std::string playerName;
    std::int64_t account = 0;
    std::string secret;
    int connectTimeoutMs = 8000; // a line that loses packets may need a few tries
    std::size_t keepStates = 16; // per remote object, for interpolation
};

class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting; the outcome comes as Connected or ConnectFailed from poll().
    bool connect(const RoomClientSettings& settings, std::string& error);
    // Keeps the settings without connecting: the game's own client, which connects when the
    // lobby first asks (reconnect() then makes the first connection).
    void configure(const RoomClientSettings& settings);
    // Connects again, asking for the place the server holds for this client's last session; the
    // first connection of a client that was only configured.
    bool reconnect(std::string& error);
    // Services the connection: sends what is queued, reads what came.
    void poll();
    std::vector<RoomEvent> takeEvents();

    RoomConnection connection() const;
    bool connected() const {
        return connection() == RoomConnection::Connected || connection() == RoomConnection::InRoom;
    }
    bool inRoom() const { return connection() == RoomConnection::InRoom; }
    int roundTripMs() const;
    int localPlayer() const;
    const std::string& localName() const;
    bool isMaster() const;

    void setName(const std::string& name);
    void listRooms();
    const std::vector<RoomListing>& rooms() const;
    void createRoom(const std::string& name, int maxPlayers = protocol::room::MaxPlayers);
    void joinRoom(const std::string& name);
    void joinRandom();
    void leaveRoom();
    // At once, with no event: the state is Disconnected when it returns.
    void disconnect();

    // The room as the server last said.
    const std::string& roomName() const;
    int roomMaxPlayers() const;
    int master() const;
    int roomScene() const;
    bool countdownSet() const;
    bool countdownOver() const; // the shared start time has come
    bool raceStarted() const;   // the master's start signal went out
    const std::vector<RoomPlayer>& players() const;
    const RoomPlayer* player(int id) const;

    // Own properties only; the server refuses any other player's.
    void setProperty(const std::string& key, int value);
    void loadLevelForAll(int scene);
    void setStartTime(int delayMs);
    void reportFinish(int timeMs);

    void instantiate(const std::string& asset, const engine::Vector3& position, const engine::Quaternion& rotation);
    const std::map<int, NetObject>& objects() const;
    bool isMine(int view) const;
    void sendState(int view, std::int32_t senderMs, const engine::Vector3& position, const engine::Quaternion& rotation,
                   const engine::Vector3& velocity);
    const std::deque<NetState>* states(int view) const;
    void rpc(int view, const std::string& name, int arg);
    void destroyMine();

    std::uint64_t bytesSent() const;
    std::uint64_t bytesReceived() const;

protected:
    // An encoded message as it stands, on the ordered channel or as an unreliable copy.
    void send(const protocol::room::Bytes& bytes, bool reliable = true);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace net
