/*
 * Places the daily event once at start; the copy is renamed so that a search for "dailyevent"
 * finds it whatever the template's name.
 */
#include "game/modes/DailyEventSpot.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void DailyEventSpot::start() {
    Store& p = prefs();
    if (p.getInt("maa") != 0 || p.getInt("dailyevent") != 1) return;
    p.setInt("dailyevent", 0);
    if (SceneObject* e = scene().instantiate(eventTemplate, transform().position(), transform().rotation()))
        e->name = "dailyevent";
}

} // namespace game
