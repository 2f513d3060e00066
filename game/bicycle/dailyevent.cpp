/*
 * Counts down the time for one task, chosen from the object's children. start() shows the chosen
 * child, fixedUpdate() brings the rider down when time runs out, and kill() ends the event without
 * a fall. Both endings set done, so only the first one takes effect.
 */
#include "game/bicycle/dailyevent.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"

namespace game {

using namespace engine;

void dailyevent::start() {
    if (SceneObject* o = scene().find("timeattacktext")) timetext = o->getComponent<Text>();
    random = this->Component::random().range(0, 4);
    Transform& t = transform();
    for (int i = 0; i < 4 && i < t.childCount(); ++i) t.getChild(i)->object().setActive(false);
    if (random < t.childCount()) t.getChild(random)->object().setActive(true);
}

void dailyevent::fixedUpdate() {
    if (done) return;
    // Takes off a fixed 0.02 per physics step, whatever the real step is. The end comes below 1,
    // not 0, so a start of 30 lasts about 1450 steps.
    mytime -= 0.02f;
    if (timetext) timetext->text = formatNumber(mytime, "0.#") + " S. time left";
    if (mytime < 1) {
        if (SceneObject* player = scene().find("Player"))
            if (auto* rider = player->getComponent<BikeAnimation>()) rider->kaatuunytt();
        if (timetext) timetext->text.clear();
        if (SceneObject* o = scene().find("dailytasktext"))
            if (auto* t = o->getComponent<Text>()) t->text = "Time is up!";
        scene().destroy(&object());
        done = true;
    }
}

void dailyevent::kill() {
    if (done) return;
    done = true;
    if (timetext) timetext->text.clear();
    scene().destroy(&object());
}

const MessageTable* dailyevent::messages() const {
    static const MessageTable t = Messages<dailyevent>().on("kill", &dailyevent::kill).table;
    return &t;
}

} // namespace game
