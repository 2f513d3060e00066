#pragma once
// A room client that can also say what the game's own client never would: another player's
// property, or any bytes at all, for tests that the server refuses or survives them.
#include <cstdint>
#include <string>
#include <vector>

#include "game/race/rooms/RoomClient.hpp"

class RawRoomClient : public net::RoomClient {
public:
    void setPropertyOf(int player, const std::string& key, int value) {
        send(net::protocol::room::encode(net::protocol::room::SetProperty{player, key, value}));
    }
    void sendRaw(const std::vector<std::uint8_t>& bytes, bool reliable = true) { send(bytes, reliable); }
};
