/*
 * Opens and closes a panel by moving it between the origin and a far-off place, its active state
 * left alone, and switches between two trick lists by making one child active and the other not.
 * The position is the only record of open or closed, so vaihdamenu reads it back.
 */
#include "game/modes/tutomenu.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void tutomenu::avaamenu() { transform().setLocalPosition({0, 0, 0}); }
void tutomenu::suljemenu() { transform().setLocalPosition({9999, -20, 0}); }
// Any place other than the origin counts as closed, so a first toggle from elsewhere opens the
// panel.
void tutomenu::vaihdamenu() {
    if (transform().localPosition() == Vector3{0, 0, 0}) suljemenu();
    else avaamenu();
}

namespace {
// Children 2 and 3 of "tricklist" are the wheelie and the endo lists.
void showList(Scene& s, int shown, int hidden) {
    SceneObject* list = s.find("tricklist");
    // Child 3 exists only from four children up; a shorter list is left as it is.
    if (!list || list->transform().childCount() <= 3) return;
    list->transform().getChild(shown)->object().setActive(true);
    list->transform().getChild(hidden)->object().setActive(false);
}
} // namespace

void tutomenu::naytawheelietemput() { showList(scene(), 2, 3); }
void tutomenu::naytaendotemput() { showList(scene(), 3, 2); }

const MessageTable* tutomenu::messages() const {
    static const MessageTable t = Messages<tutomenu>()
                                      .on("avaamenu", &tutomenu::avaamenu)
                                      .on("suljemenu", &tutomenu::suljemenu)
                                      .on("vaihdamenu", &tutomenu::vaihdamenu)
                                      .on("naytawheelietemput", &tutomenu::naytawheelietemput)
                                      .on("naytaendotemput", &tutomenu::naytaendotemput)
                                      .table;
    return &t;
}

} // namespace game
