/*
 * Passes slider moves and button presses on as messages to the object named "mopo33". It holds no
 * tuning values itself, and without such an object a message does nothing.
 */
#include "game/garage/tuneslider.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

void tuneslider::valuechangee() {
    if (engine::SceneObject* bike = scene().find("mopo33")) bike->sendMessage("savetunes");
}

// Shares the slider's path, so a save after a slider move sends "savetunes" once more.
void tuneslider::savetunes() { valuechangee(); }

void tuneslider::resettunes() {
    if (engine::SceneObject* bike = scene().find("mopo33")) bike->sendMessage("resettunes");
}

const engine::MessageTable* tuneslider::messages() const {
    static const engine::MessageTable t = engine::Messages<tuneslider>()
                                              .on("valuechangee", &tuneslider::valuechangee)
                                              .on("savetunes", &tuneslider::savetunes)
                                              .on("resettunes", &tuneslider::resettunes)
                                              .table;
    return &t;
}

} // namespace game
