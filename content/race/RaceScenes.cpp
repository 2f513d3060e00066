#include "content/race/Race.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/spawnaaja.hpp"
#include "game/progress/restart.hpp"
#include "game/race/RaceManager.hpp"
#include "game/race/gamelogic.hpp"
#include "game/race/lobby.hpp"
#include "game/race/sendmessage.hpp"

namespace content {

using namespace engine;

namespace {

// Plain aggregate, so a position and size can be written in place, as in {{0, 120}, {600, 100}}.
struct Place {
    Vector2 pos, size;
};

// The lobby panel's layout, in one place (reference pixels from the centre, y up).
struct LobbyLayout {
    Place title{{0, 310}, {800, 60}};
    Place status{{0, 250}, {1000, 60}};
    Place rating{{0, 200}, {600, 36}};
    Place roomField{{-300, 130}, {420, 50}};
    Place create{{0, 130}, {160, 50}};
    Place random{{190, 130}, {180, 50}};
    Place join{{380, 130}, {160, 50}};
    Place rooms{{-300, -100}, {480, 380}};
    Place players{{300, -60}, {480, 300}};
    Place ready{{200, -260}, {160, 56}};
    Place start{{400, -260}, {160, 56}};
    Place back{{-560, 320}, {120, 44}};
};
// Takes every value from the member initialisers above, so moving a widget means editing the
// struct and nothing in buildLobby.
const LobbyLayout kLobby;

// Returns the new text so that the caller can store the pointer or style it further. White is set
// after creation, so a caller wanting another colour has to set it on the result.
Text* label(Scene& s, const char* name, SceneObject* parent, const Place& p, std::string text, float size,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = ui::text(s, name, parent, p.pos, p.size, std::move(text), size, align);
    t->color = Color::white();
    return t;
}

void buildLobby(Scene& s) {
    Scene::BuildScope scope(s);
    SceneObject* cam = s.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->backgroundColor = Color::rgb8(30, 40, 60);
    Canvas* canvas = ui::canvas(s);
    SceneObject* c = &canvas->object();
    const LobbyLayout& L = kLobby;
    // Created before the widgets because its text and field pointers are filled in as each one is
    // made.
    auto* l = s.createObject("lobby")->addComponent<game::lobby>();
    label(s, "lobbytitle", c, L.title, "Online bicycle race", 44)->bold = true;
    // Starts empty, as do the rating, room and player texts; the component holds the pointers
    // through which it can fill them.
    l->statusText = label(s, "lobbystatus", c, L.status, "", 24);
    l->ratingText = label(s, "lobbyrating", c, L.rating, "", 26);
    l->roomField = ui::inputField(s, "roomname", c, L.roomField.pos, L.roomField.size, "Room name");
    l->roomsText = label(s, "roomlist", c, L.rooms, "", 22, TextAnchor::UpperLeft);
    l->playersText = label(s, "playerlist", c, L.players, "", 24, TextAnchor::UpperLeft);
    SceneObject* lo = &l->object();
    // `op` is the handler's name as a string on the lobby object. Renaming a handler still
    // compiles here, so change both together. Each button gets one key as well as its click.
    auto bind = [&](const char* name, const Place& p, const char* text, const char* op, Key key) {
        Button* b = ui::button(s, name, c, p.pos, p.size, text, Color::rgb8(90, 170, 230));
        b->keys = {key};
        b->onClick.addCall(lo, op);
    };
    // Function keys: letters belong to the room name being typed.
    bind("createroom", L.create, "Create (Enter)", "createroom", Key::Return);
    bind("joinrandom", L.random, "Join random (F2)", "joinrandom", Key::F2);
    bind("jointyped", L.join, "Join (F4)", "jointyped", Key::F4);
    bind("ready", L.ready, "Ready (F3)", "ready", Key::F3);
    bind("startmatch", L.start, "Start (F5)", "startmatch", Key::F5);
    bind("lobbystapois", L.back, "Back", "lobbystapois", Key::Escape);
}

// A race track: the bicycle map with a finish line, the start sequencer, the room manager and
// the race's texts. The bicycle comes from the network, not from the scene's spawner.
void buildRace(Scene& s, bool hills, float finishZ) {
    {
        Scene::BuildScope scope(s);
        if (hills) buildBicycleScene2(s);
        else buildBicycleScene(s);
    }
    Scene::BuildScope scope(s);
    if (SceneObject* sp = s.find("spawnaaja"))
        if (auto* spawner = sp->getComponent<game::spawnaaja>()) {
            spawner->prefix = "none/";
            spawner->fallback = -1;
            spawner->welcome = false;
        }
    // The race ends on its own line, not at the end of the park's road.
    if (SceneObject* end = s.find("roadend")) end->setActive(false);
    SceneObject* line = s.createObject("maali");
    line->tag = "maali";
    line->transform().setPosition({-2, 1, finishZ});
    auto* box = line->addComponent<BoxCollider>();
    box->setSize({14, 4, 1});
    box->setTrigger(true);

    SceneObject* canvas = s.find("Canvas");
    auto* logic = s.createObject("gamelogic")->addComponent<game::gamelogic>();
    logic->textt = label(s, "countdown", canvas, {{0, 120}, {600, 100}}, "", 72);
    logic->textt->bold = true;
    auto* manager = s.createObject("racemanager")->addComponent<game::RaceManager>();
    manager->bicyclePrefix = bicyclepaths::bicyclePrefix;
    manager->lobbyScene = kLobbyScene;
    manager->InfoText = label(s, "InfoText", canvas, {{0, 265}, {900, 90}}, "", 26);
    label(s, "record2", canvas, {{520, 150}, {300, 200}}, "", 20, TextAnchor::UpperLeft);
    // Chat: the message shows in this player's name in every player list.
    ui::inputField(s, "textiisend", canvas, {470, 30}, {220, 40}, "Message");
    Button* send = ui::button(s, "sendmessage", canvas, {610, 30}, {60, 40}, "Send", Color::rgb8(90, 170, 230));
    send->onClick.addCall(&send->object(), "sendnow");
    send->object().addComponent<game::sendmessage>();
    // The in-ride menus' handlers take their online branches here: ride again goes back to
    // "spawnplace", the garage button leaves the room for the lobby, Escape disconnects.
    auto* menus = s.createObject("restart")->addComponent<game::restart>();
    menus->onlineLobby = "lobby";
    SceneObject* ro = &menus->object();
    // The bicycle canvas's end window carries the menu handlers here, so that one "gamemenu" is
    // both the window the race ends on and the leave handler.
    SceneObject* gm = s.find("gamemenu");
    if (!gm) gm = s.createObject("gamemenu");
    gm->addComponent<game::gamemenu>();
    auto rebind = [&](const char* name, SceneObject* target, const char* op, const char* text) {
        SceneObject* b = s.find(name);
        auto* button = b ? b->getComponent<Button>() : nullptr;
        if (!button) return;
        button->onClick.removeAllListeners();
        button->onClick.addCall(target, op);
        if (text)
            for (Text* t : b->getComponentsInChildren<Text>(true)) t->text = text;
    };
    rebind("rideagain", ro, "restart2", nullptr);
    rebind("menugarage", ro, "togaragee", "Lobby (G)");
    // Escape is the leave button's here (disconnect and garage); the lobby button keeps G.
    if (SceneObject* b = s.find("menugarage"))
        if (auto* button = b->getComponent<Button>()) {
            button->action.reset();
            button->gamepadButtons.clear();
        }
    rebind("garagebutton", gm, "lobbystapois", "Leave");
    if (SceneObject* menu = s.find("menu")) {
        if (SceneObject* t = s.find("endtitle"))
            if (auto* text = t->getComponent<Text>()) text->text = "Finish";
        if (SceneObject* t = s.find("endplace"))
            if (auto* text = t->getComponent<Text>()) text->text = "Online race";
        // The list of riders and times, then the own place and points under it.
        label(s, "menutext", menu, {{0, 45}, {540, 130}}, "", 22);
        if (SceneObject* f = s.find("menuinfoa")) {
            f->transform().setLocalPosition({0, -65, 0});
            if (auto* r = f->getComponent<UiRect>()) r->size = {540, 70};
        }
    } else {
        label(s, "menutext", canvas, {{0, 10}, {520, 140}}, "", 24);
    }
}

} // namespace

void registerRaceContent(Runtime& runtime) {
    runtime.scenes().add(kLobbyScene, "lobby", buildLobby);
    // The first and third tracks share a map and differ in the finish, at 160 against 320; the
    // second uses the hills map with its finish at 160.
    runtime.scenes().add(6, "touchonline", [](Scene& s) { buildRace(s, false, 160); });
    runtime.scenes().add(7, "touchonline2", [](Scene& s) { buildRace(s, true, 160); });
    runtime.scenes().add(8, "touchonline3", [](Scene& s) { buildRace(s, false, 320); });
}

} // namespace content
