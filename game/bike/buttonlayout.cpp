/*
 * Moves three buttons onto named placeholder objects in the scene, following a table row picked by
 * layoutis. start() loads the stored number and nextlayout() steps and stores it; both finish in
 * applylayout(), which does the moving and updates the label. nextlayout and applylayout can also
 * be called by message.
 */
#include "game/bike/buttonlayout.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

using namespace engine;

void buttonlayout::start() {
    layoutis = prefs().getInt("layout");
    if (layoutis < 0 || layoutis > 3) layoutis = 0; // a file may hold anything
    applylayout();
}

void buttonlayout::nextlayout() {
    // Steps 0, 1, 2, 3 and back to 0.
    layoutis = layoutis >= 3 ? 0 : layoutis + 1;
    prefs().setInt("layout", layoutis);
    applylayout();
}

void buttonlayout::applylayout() {
    struct Layout {
        const char *accel, *brake, *stunt;
        Vector3 stuntOffset;
    };
    // Odd rows swap the throttle and brake places of the row before; the last two rows use the
    // second pair of places and shift the stunt button by 40 on both axes.
    static const Layout layouts[4] = {
        {"accelplace", "Brakeplace", "stuntplacea1", {0, 0, 0}},
        {"Brakeplace", "accelplace", "stuntplacea2", {0, 0, 0}},
        {"accel2place", "Brake2place", "stuntplacea1", {-40, 40, 0}},
        {"Brake2place", "accel2place", "stuntplacea2", {40, 40, 0}},
    };
    // A stored value outside 0..3 is shown as layout 0 rather than trusted.
    const Layout& l = layouts[layoutis >= 0 && layoutis <= 3 ? layoutis : 0];
    auto moveOnto = [this](const char* what, const char* place, Vector3 offset) {
        SceneObject* o = scene().find(what);
        SceneObject* p = scene().find(place);
        // If either object is missing, the button stays where it is.
        if (o && p) o->transform().setPosition(p->transform().position() + offset);
    };
    moveOnto("Accel", l.accel, {});
    moveOnto("Brake", l.brake, {});
    moveOnto("stuntplace3a", l.stunt, l.stuntOffset);
    if (SceneObject* label = scene().find("layouttext"))
        if (auto* t = label->getComponent<Text>()) t->text = "Button\nlayout:" + std::to_string(layoutis + 1);
}

const MessageTable* buttonlayout::messages() const {
    static const MessageTable t = Messages<buttonlayout>()
                                      .on("nextlayout", &buttonlayout::nextlayout)
                                      .on("applylayout", &buttonlayout::applylayout)
                                      .table;
    return &t;
}

} // namespace game
