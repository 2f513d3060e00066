/*
 * Runs the survival clock and feeds hostile cars in from a queue. hajoo() adds cars to autotjonos,
 * fixedUpdate() takes them off one at a time and calls teeauto() for each, and kuolee() stores the
 * time if it is a new best.
 */
#include "game/modes/survival.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/modes/ModeTexts.hpp"

namespace game {

using namespace engine;

void survival::start() {
    ennatys = prefs().getFloat("survival");
    laptime.reset(scene().find("timetogold"));
}

void survival::fixedUpdate() {
    mytimer += 0.02f;
    modes::setText(laptime.get(), std::to_string(static_cast<int>(std::nearbyint(mytimer))) + " S.");
    if (autotjonos > 0) {
        autolaskuri += 1;
        // Passes on the 51st step, so queued cars leave 1.02 s apart.
        if (autolaskuri > 50) {
            --autotjonos;
            autolaskuri = 0;
            teeauto();
        }
    }
}

void survival::teeauto() {
    ++moneskoauto;
    struct Turn {
        const std::string* car;
        const char* place;
    };
    const Turn turns[] = {{&tyhmaauto1, "enemyplace4"},
                          {&tyhmaauto2, "enemyplace3"},
                          {&tyhmaauto3, "enemyplace2"},
                          {&tyhmaauto4, "enemyplace1"}};
    // 0, 1 and 2 pick the first three turns; any other value picks the last, so the index stays
    // inside the table.
    const Turn& t = turns[randomm >= 0 && randomm <= 2 ? randomm : 3];
    randomm = randomm >= 3 ? 0 : randomm + 1;
    SceneObject* place = scene().find(t.place);
    // The turn and the count of cars sent have already moved on, so a missing place uses up the
    // car.
    if (!place) return;
    SceneObject* car = scene().instantiate(*t.car, place->transform().localPosition());
    if (car) car->name = "tyhmaauto";
}

// With 20 cars sent a wreck adds one car, with 21 it adds two.
void survival::hajoo() { autotjonos += carsPerWreck(moneskoauto); }

void survival::kuolee() {
    if (mytimer > ennatys) {
        prefs().setFloat("survival", mytimer);
        ennatys = mytimer;
    }
}

const MessageTable* survival::messages() const {
    static const MessageTable table = Messages<survival>()
                                          .on("teeauto", &survival::teeauto)
                                          .on("hajoo", &survival::hajoo)
                                          .on("kuolee", &survival::kuolee)
                                          .table;
    return &table;
}

} // namespace game
