/*
 * Handles the "sendnow" message by copying the input field's text into the RaceManager, calling
 * its laitaviesti() and then emptying the field for the next message.
 */
#include "game/race/sendmessage.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/race/RaceManager.hpp"

namespace game {

using namespace engine;

void sendmessage::sendnow() {
    SceneObject* field = scene().find("textiisend");
    auto* input = field ? field->getComponent<InputField>() : nullptr;
    SceneObject* m = scene().find("racemanager");
    auto* manager = m ? m->getComponent<RaceManager>() : nullptr;
    // If either object or its component is missing, nothing is sent and the typed text stays.
    if (!input || !manager) return;
    viestiaa = input->text();
    manager->mymessage = viestiaa;
    manager->laitaviesti();
    input->setText("");
}

const MessageTable* sendmessage::messages() const {
    static const MessageTable t = Messages<sendmessage>().on("sendnow", &sendmessage::sendnow).table;
    return &t;
}

} // namespace game
