/*
 * Answers the messages behind the ride's menu and turns them into scene loads and stored settings.
 * While an online race scene is active, restart reloads nothing: it messages the camera switcher,
 * or gives up the bicycle and the room before the lobby opens. Elsewhere restart puts the time
 * scale back to 1 and picks the scene from the stored level number "maa". gamemenu makes no such
 * distinction and loads its scene directly.
 */
#include "game/progress/restart.hpp"

#include "engine/scene/Context.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/race/rooms/RoomClient.hpp"

namespace game {

using namespace engine;

namespace {
// Scene indices 6 to 8 count as online races, both ends included, so reordering the scene list
// changes how restart2 and togaragee behave.
bool inOnlineRace(SceneManager& s) {
    int i = s.activeIndex();
    return i >= 6 && i <= 8;
}
// The race rooms of this world; none in a world without a room server.
net::RoomClient* roomsOf(const Component& c) {
    Services* s = c.context().services;
    return s ? s->rooms : nullptr;
}
} // namespace

// Scene indices do not follow level numbers: level 1 is scene 3 and level 2 is scene 2. Unlisted
// numbers, including 0, load scene 1.
int restart::sceneForLevel(int maa) {
    switch (maa) {
    case 2: return 2;
    case 1: return 3;
    case 3: return 4;
    default: return 1;
    }
}

void restart::restart2() {
    // The race goes on for everyone else: only the own bicycle, the race camera's target, goes
    // back to the start, and the menu that asked gets out of the way.
    if (inOnlineRace(scenes())) {
        if (SceneObject* sw = scene().find("camSwitcher")) sw->sendMessage("targettospawnplace");
        closemenua();
        return;
    }
    // Set before the load so that the new ride does not depend on the scale the menu was opened
    // under.
    time().timeScale = 1;
    scenes().loadScene(sceneForLevel(prefs().getInt("maa")));
}

void restart::togaragee() {
    if (inOnlineRace(scenes())) {
        if (SceneObject* sw = scene().find("camSwitcher")) sw->sendMessage("stopfollowing");
        if (net::RoomClient* rooms = roomsOf(*this)) {
            // The bicycle goes first, while the client is still in the room it belongs to.
            rooms->destroyMine();
            rooms->leaveRoom();
        }
        time().timeScale = 1; // the wait below runs on the scene's clock
        startRoutine(toLobbyAfter(4));
        return;
    }
    time().timeScale = 1;
    scenes().loadScene(0);
}

Routine restart::toLobbyAfter(float seconds) {
    co_await WaitSeconds{seconds};
    scenes().loadScene(onlineLobby);
}

void restart::showmenu() {
    if (SceneObject* t = scene().find("menutext"))
        if (auto* text = t->getComponent<Text>()) text->text.clear();
    if (SceneObject* m = scene().find("menu")) m->transform().setLocalPosition({0, 0, 0});
}

// The menu is hidden by moving it far aside, and showmenu brings it back to the local origin.
void restart::closemenua() {
    if (SceneObject* m = scene().find("menu")) m->transform().setLocalPosition({9990, 0, 0});
}

void restart::plusone() {
    howmany += 1;
    prefs().setInt("howmany", howmany);
}

void restart::minusone() { prefs().setInt("howmany", howmany); }

// Fills up to maxnumber, which is 10 by default and 5 once isold has run.
void restart::fill5() {
    howmany = maxnumber;
    if (SceneObject* g = scene().find("gasbutton")) g->transform().setPosition(gasposition);
    if (SceneObject* w = scene().find("refillwindow")) w->transform().setLocalPosition({9999, -20, 0});
}

void restart::isold() {
    isoldnow = 1;
    maxnumber = 5;
}

// Empties the whole store, so the level, bike and gear settings go along with the counter.
void restart::removeall() { prefs().deleteAll(); }

const MessageTable* restart::messages() const {
    static const MessageTable t = Messages<restart>()
                                      .on("restart2", &restart::restart2)
                                      .on("togaragee", &restart::togaragee)
                                      .on("showmenu", &restart::showmenu)
                                      .on("closemenua", &restart::closemenua)
                                      .on("plusone", &restart::plusone)
                                      .on("minusone", &restart::minusone)
                                      .on("fill5", &restart::fill5)
                                      .on("isold", &restart::isold)
                                      .on("removeall", &restart::removeall)
                                      .table;
    return &t;
}

// Levels up to 9 share scene 1, while 10, 11 and 12 give scenes 2, 3 and 4. From 13 on the result
// is -1, and changegears then stores the new setting but stays in the current scene.
int gamemenu::sceneForGearChange(int maa) {
    if (maa <= 9) return 1;
    if (maa >= 10 && maa <= 12) return maa - 8;
    return -1;
}

void gamemenu::togaragee() {
    if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
    if (isnewplayer == 1) prefs().setInt("mopo", 0);
    time().timeScale = 1;
    scenes().loadScene(0);
}

void gamemenu::changegears() {
    time().timeScale = 1;
    prefs().setInt("gears", gears == 1 ? 0 : 1);
    int target = sceneForGearChange(prefs().getInt("maa"));
    if (target >= 0) scenes().loadScene(target);
}

// Drops the connection itself, where restart::togaragee only leaves the room and stays connected
// for the lobby.
void gamemenu::lobbystapois() {
    if (net::RoomClient* rooms = roomsOf(*this)) rooms->disconnect();
    time().timeScale = 1;
    scenes().loadScene(0);
}

const MessageTable* gamemenu::messages() const {
    static const MessageTable t = Messages<gamemenu>()
                                      .on("togaragee", &gamemenu::togaragee)
                                      .on("changegears", &gamemenu::changegears)
                                      .on("lobbystapois", &gamemenu::lobbystapois)
                                      .table;
    return &t;
}

} // namespace game
