/*
 * Checks the on-screen control layouts and the gear buttons against small scenes built in code.
 * The layout test steps through the arrangements with nextlayout and compares where the controls
 * land with named marker objects, the stored number and the label. The gear test sends changegear
 * by name and counts what reaches a probe attached to the bike object.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/buttonlayout.hpp"
#include "game/bike/gearchange.hpp"

using namespace engine;

namespace {

// Stands in for the bike: the table maps message names to the two counters, so a shift sent by
// name shows up as a number. The table is static and holds no per-probe state, so instances can
// share it.
struct GearProbe : Behaviour {
    int ups = 0, downs = 0;
    void ShiftUp() { ++ups; }
    void ShiftDown() { ++downs; }
    const MessageTable* messages() const override {
        static const MessageTable t =
            Messages<GearProbe>().on("ShiftUp", &GearProbe::ShiftUp).on("ShiftDown", &GearProbe::ShiftDown).table;
        return &t;
    }
};

// The markers sit at different positions, so an equal position tells which marker a control was
// moved to. The tests look these objects up by name, so the spelling and case must stay as they
// are.
void buildPanel(Scene& s) {
    auto* canvas = s.createObject("Canvas");
    auto place = [&](const char* n, Vector3 p) { s.createObject(n, canvas)->transform().setLocalPosition(p); };
    place("accelplace", {500, -250, 0});
    place("Brakeplace", {-500, -250, 0});
    place("accel2place", {500, -100, 0});
    place("Brake2place", {-500, -100, 0});
    place("stuntplacea1", {0, -300, 0});
    place("stuntplacea2", {0, 300, 0});
    s.createObject("Accel", canvas);
    s.createObject("Brake", canvas);
    s.createObject("stuntplace3a", canvas);
    s.createObject("layouttext", canvas)->addComponent<Text>();
    s.createObject("layout")->addComponent<game::buttonlayout>();
}

} // namespace

TEST(buttonlayout, FourLayoutsWrapAndAreStored) {
    Harness h(buildPanel);
    h.frames(1);
    auto* bl = h.component<game::buttonlayout>("layout");
    auto pos = [&](const char* n) { return h.find(n)->transform().localPosition(); };
    auto label = [&] { return h.find("layouttext")->getComponent<Text>()->text; };
    EXPECT_EQ(bl->layoutis, 0) << "absent layout is 0";
    EXPECT_EQ(pos("Accel"), pos("accelplace"));
    EXPECT_EQ(label(), "Button\nlayout:1");
    struct Step {
        int layout;
        const char *accel, *brake, *stunt;
        Vector3 offset;
    } steps[] = {
        {1, "Brakeplace", "accelplace", "stuntplacea2", {0, 0, 0}},
        {2, "accel2place", "Brake2place", "stuntplacea1", {-40, 40, 0}},
        {3, "Brake2place", "accel2place", "stuntplacea2", {40, 40, 0}},
        {0, "accelplace", "Brakeplace", "stuntplacea1", {0, 0, 0}},
    };
    // The fourth step wraps from 3 back to 0, and the label runs one ahead of the stored number.
    // In layout 2 the stunt control belongs at (0, -300, 0) + (-40, 40, 0) = (-40, -260, 0).
    for (auto& s : steps) {
        bl->nextlayout();
        EXPECT_EQ(bl->layoutis, s.layout);
        EXPECT_EQ(h.prefs().getInt("layout"), s.layout);
        EXPECT_EQ(pos("Accel"), pos(s.accel));
        EXPECT_EQ(pos("Brake"), pos(s.brake));
        EXPECT_EQ(pos("stuntplace3a"), pos(s.stunt) + s.offset);
        EXPECT_EQ(label(), "Button\nlayout:" + std::to_string(s.layout + 1));
    }
}

TEST(gearchange, ShiftsTheBikeItFinds) {
    Harness h([](Scene& s) {
        s.createObject("mopo")->addComponent<GearProbe>();
        s.createObject("up")->addComponent<game::gearchange>()->isup = true;
        s.createObject("down")->addComponent<game::gearchange>();
    });
    // One shift up against two down: unequal counts would expose swapped directions.
    h.find("up")->sendMessage("changegear");
    h.find("down")->sendMessage("changegear");
    h.find("down")->sendMessage("changegear");
    auto* probe = h.component<GearProbe>("mopo");
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->downs, 2);
    h.scene().destroy(h.find("mopo"));
    h.frames(1);
    h.find("up")->sendMessage("changegear"); // no bike: nothing happens
}
