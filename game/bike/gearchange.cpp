/*
 * Turns a "changegear" message into "ShiftUp" or "ShiftDown" for the object named "mopo", by isup;
 * without that object nothing happens.
 */
#include "game/bike/gearchange.hpp"

#include "engine/scene/Scene.hpp"

namespace game {

void gearchange::changegear() {
    if (engine::SceneObject* bike = scene().find("mopo")) bike->sendMessage(isup ? "ShiftUp" : "ShiftDown");
}

const engine::MessageTable* gearchange::messages() const {
    static const engine::MessageTable t =
        engine::Messages<gearchange>().on("changegear", &gearchange::changegear).table;
    return &t;
}

} // namespace game
