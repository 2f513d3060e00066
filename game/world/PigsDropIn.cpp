/*
 * Makes one object from a template on the first hit, moves it to a named place and renames it; a
 * derived class can reuse dropIn with its own path and names.
 */
#include "game/world/PigsDropIn.hpp"

#include "engine/scene/Scene.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

using namespace engine;

void sikalaan::dropIn(const std::string& path, const char* place, const char* name) {
    if (hitted == 1) return;
    // Set before anything is made, so a make that fails uses up the one drop as well.
    hitted = 1;
    SceneObject* canvas = scene().find("Canvas");
    // The named place below replaces only the position, so the canvas's rotation stays on the new
    // object.
    SceneObject* made = world::make(scene(), path, canvas ? canvas->transform().position() : Vector3{},
                                    canvas ? canvas->transform().rotation() : Quaternion{});
    if (!made) return;
    if (SceneObject* spot = scene().find(place)) made->transform().setPosition(spot->transform().position());
    made->name = name;
}

void sikalaan::hitnow() { dropIn(pigsss, "pigplace", "pigs"); }

const MessageTable* sikalaan::messages() const {
    static const MessageTable table = Messages<sikalaan>().on("hitnow", &sikalaan::hitnow).table;
    return &table;
}

} // namespace game
