#pragma once
// The race's chat send button: the text of "textiisend" becomes the room manager's message,
// carried in this player's name as "myname(message)".
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class sendmessage : public engine::Behaviour {
public:
    std::string viestiaa = "ggg";

    void sendnow();
    const engine::MessageTable* messages() const override;
};

} // namespace game
