#pragma once
// Counts what the player does in the garage: each operation sends one usage event, with the
// progress values it names read at the moment of sending.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class eventtracker : public engine::Behaviour {
public:
    void rankinglistaan();
    void rankinglistaan2();
    void avaapartsmenun();
    void avaapaintmenun();
    void avaatriplan();
    void ostaapartsin();
    void ostaapaintin();
    void shadows();
    void invitee();
    void faceleaderiin();
    void experttiin();
    void sharee();
    void restart();
    void bikesiin();
    void tracks();
    void doublecoins();
    void playday();

    const engine::MessageTable* messages() const override;

private:
    // The event whose one parameter, of its own name, is an empty text.
    void plain(const std::string& name);
};

} // namespace game
