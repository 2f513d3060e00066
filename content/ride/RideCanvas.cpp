// The ride's canvas: HUD, controls and menus, laid out on the 1280x720 reference screen
// (positions from its centre, y up).
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "content/ride/RideParts.hpp"
#include "content/ride/SaveReplayButton.hpp"
#include "engine/ui/Build.hpp"
#include "game/bike/BikeCamera.hpp"
#include "game/bike/buttonlayout.hpp"
#include "game/bike/gearchange.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/progress/restart.hpp"
#include "game/services/RewardedVideoButton.hpp"
#include "game/settings/TouchButtons.hpp"

namespace content::ride {

using namespace engine;

namespace {

struct Place {
    Vector2 pos, size;
};

// Every position of the canvas, in one place.
struct RideHudLayout {
    // Ends short of the target line's box, so large text cannot run into it.
    Place coins{{-402, 325}, {276, 44}};
    Place coinsLabel{{-585, 325}, {80, 44}};
    // Room for a four-digit speed left of the bars.
    Place speedText{{-570, 262}, {130, 60}};
    Place speedUnit{{-570, 221}, {130, 24}};
    Place speedslider{{-380, 272}, {250, 18}};
    Place angleslider1{{-380, 240}, {250, 18}};
    // The colour-blind-safe palette's words beside the two bars.
    Place speedlimit{{-205, 272}, {90, 22}};
    Place anglelimit{{-205, 240}, {90, 22}};
    Place tracktarget{{120, 330}, {760, 36}};
    Place tracktarget2{{120, 296}, {400, 30}};
    // One line each, stacked under the target lines; the floating coins and the record marker
    // below the tutorial card, apart from each other and clear of the menus in the right corner.
    Place currentWheelie{{0, 247}, {480, 44}};
    // Its lower edge meets the top of the end window, never goes under it.
    Place wheeliehint{{0, 212}, {700, 24}};
    Place timetogold3{{-490, 165}, {220, 60}};
    Place timetogold{{0, 40}, {10, 10}};
    // Left of the bike and the rider's helmet, under the combo and beside the tutorial card.
    Place timetogold2{{-470, 50}, {10, 10}};
    Place tutopaikka{{0, 140}, {760, 100}};
    // The keyboard's and the pad's hints in the bottom corners, measured from the bottom edge.
    Place hintsLeft{{-330, 16}, {600, 26}};
    Place hintsRight{{330, 16}, {600, 26}};
    // The touch controls keep off the bike and the road just ahead of it, which fill the left and
    // middle of the screen from the horizon down to a bike's height above the bottom edge:
    // throttle and brake in a row along the bottom edge (measured from it), the trick panel and
    // the gears on the right, over the road far ahead.
    Place accelplace{{540, 44}, {180, 72}};
    Place Brakeplace{{-540, 44}, {180, 72}};
    Place accel2place{{550, 44}, {160, 72}};
    Place Brake2place{{380, 44}, {160, 72}};
    // Two layouts shift the panel by 40 left and 40 up or right and up; all of them stay right
    // of the road ahead and on the screen.
    Place stuntplacea1{{440, -150}, {310, 60}};
    Place stuntplacea2{{440, -60}, {310, 60}};
    float trickSpacing = 62;
    Vector2 trickSize{56, 56};
    Place gearup{{290, 255}, {90, 56}};
    Place geardown{{390, 255}, {90, 56}};
    Place backfire{{490, 255}, {90, 56}};
    Place resetbike{{585, 325}, {90, 50}};
    Place layoutbutton{{585, 255}, {90, 70}};
    Place pausebutton{{490, 325}, {70, 50}};
    Place resumebutton{{0, 40}, {260, 70}};
    Place gasbutton{{-585, 180}, {90, 44}};
    // Menus. The crash and level menus stand in the right corner, so the fall stays in view;
    // "gamemenu" is shown at its anchor, the middle of the right edge, less a margin.
    Place gamemenu{{0, 0}, {460, 400}};
    float gamemenuMargin = 24;
    // The card covers the crash title, which a win replaces: the title on top, the figures (up
    // to six lines of a mode's) under it, both clear of the buttons below.
    Place menuCard{{0, 80}, {440, 240}};
    Place menuTitle{{0, 90}, {420, 50}};
    Place menuInfo{{0, -25}, {420, 170}};
    Place restartbutton{{-110, -150}, {200, 70}};
    Place garagebutton{{110, -150}, {200, 70}};
    Place gearsbutton{{0, -65}, {260, 46}};
    Place menu{{0, 0}, {600, 300}};
    Place refillwindow{{0, -20}, {520, 260}};
    // The end window's sponsor reel, left of the menu (from the menu's centre), clear of its buttons.
    Place doublecoins{{-345, -130}, {210, 110}};
    // The refill window's second way: side by side with its Refill.
    Place refillfill{{-125, -70}, {220, 64}};
    Place refillclose{{225, 95}, {50, 50}};
    // On the pause bar, between its title and Resume.
    Place gaswindowbutton{{0, 112}, {260, 44}};
    Place refillvideo{{125, -70}, {220, 64}};
};
const RideHudLayout kLayout;

constexpr Vector3 kHidden{9990, 0, 0};
const Color kPanel{0.08f, 0.09f, 0.12f, 0.9f};
const Color kControl{0.9f, 0.9f, 0.95f, 0.45f};

Text* hudText(Scene& s, const char* name, SceneObject* parent, const Place& p, std::string content, float size,
              TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = ui::text(s, name, parent, p.pos, p.size, std::move(content), size, align);
    t->color = Color::white();
    t->bold = true;
    return t;
}

// Positions measured from the middle of the screen's bottom edge: on a taller screen than the
// reference one the element keeps to the edge, under the bike.
SceneObject* onBottomEdge(SceneObject* o) {
    if (auto* r = o->getComponent<UiRect>()) r->anchorMin = r->anchorMax = {0.5f, 0.0f};
    return o;
}

// The label fits the button's width as well as its height.
Button* control(Scene& s, const char* name, SceneObject* parent, const Place& p, const char* label) {
    Button* b = ui::button(s, name, parent, p.pos, p.size, label, kControl);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* text = t->object().getComponent<Text>())
            text->fontSize = std::min(text->fontSize, p.size.x * 1.25f / std::max<float>(1.0f, std::strlen(label)));
    return b;
}

// A bar the bike drives; the player cannot drag it.
void hudBar(Scene& s, const char* name, SceneObject* parent, const Place& p, float max) {
    Slider* bar = ui::slider(s, name, parent, p.pos, p.size, 0, max, 0);
    bar->interactable = false;
    if (bar->handleRect)
        if (auto* handle = bar->handleRect->object().getComponent<UiImage>()) handle->setEnabled(false);
}

void buildHud(Scene& s, SceneObject* canvas, SceneObject* camera) {
    const RideHudLayout& L = kLayout;
    hudText(s, "coinslabel", canvas, L.coinsLabel, "Coins", 18, TextAnchor::MiddleLeft)->color =
        Color::rgb8(255, 214, 64);
    hudText(s, "coins", canvas, L.coins, "0", 30, TextAnchor::MiddleLeft)->color = Color::rgb8(255, 214, 64);
    Text* speed = hudText(s, "speedtext", canvas, L.speedText, "0", 42, TextAnchor::MiddleLeft);
    hudText(s, "speedunit", canvas, L.speedUnit, "km/h", 18, TextAnchor::MiddleLeft);
    if (auto* cam = camera ? camera->getComponent<game::BikeCamera>() : nullptr) cam->bikeUI.speedText.reset(speed);
    hudBar(s, "speedslider", canvas, L.speedslider, 100);
    hudBar(s, "angleslider1", canvas, L.angleslider1, 110);
    hudText(s, "speedlimit", canvas, L.speedlimit, "", 16, TextAnchor::MiddleLeft);
    hudText(s, "anglelimit", canvas, L.anglelimit, "", 16, TextAnchor::MiddleLeft);
    hudText(s, "tracktarget", canvas, L.tracktarget, "", 26, TextAnchor::MiddleLeft);
    hudText(s, "tracktarget2", canvas, L.tracktarget2, "", 22, TextAnchor::MiddleLeft);
    hudText(s, "current wheelie", canvas, L.currentWheelie, "", 30)->wrap = false;
    hudText(s, "wheeliehint", canvas, L.wheeliehint, "", 20)->color = Color::rgb8(255, 214, 64);
    hudText(s, "timetogold3", canvas, L.timetogold3, "", 44)->color = Color::rgb8(255, 150, 40);
    // Anchors where the floating coins and the record markers appear.
    ui::element(s, "timetogold", canvas, L.timetogold.pos, L.timetogold.size);
    ui::element(s, "timetogold2", canvas, L.timetogold2.pos, L.timetogold2.size);
    ui::element(s, "tutopaikka", canvas, L.tutopaikka.pos, L.tutopaikka.size);
    for (auto [name, at, align] : {std::tuple{"controlhints", &L.hintsLeft, TextAnchor::MiddleLeft},
                                   std::tuple{"controlhints2", &L.hintsRight, TextAnchor::MiddleRight}}) {
        Text* t = hudText(s, name, canvas, *at, "", 17, align);
        t->wrap = false;
        onBottomEdge(&t->object());
    }
}

// Riding hints for the keys and the pad, in the corners, while the touch buttons are away.
void controlHints(Scene& s, game::TouchButtons* touch) {
    using game::hintFor;
    auto corner = [&](const char* name, std::vector<game::ControlHint> items) {
        if (auto* t = s.findAny(name) ? s.findAny(name)->getComponent<Text>() : nullptr)
            touch->hints.push_back({Ref<Text>(t), std::move(items)});
    };
    corner("controlhints", {hintFor(Action::Throttle, "gas"), hintFor(Action::Brake, "brake"),
                            hintFor(Action::LeanBack, "wheelie"), hintFor(Action::LeanForward, "endo")});
    corner("controlhints2", {hintFor(Action::Reset, "reset"), hintFor(Action::Pause, "pause"),
                             game::ControlHint{Action::Trick1, Action::Trick5, "tricks"}});
}

void placeholder(Scene& s, const char* name, SceneObject* canvas, const Place& p) {
    ui::element(s, name, canvas, p.pos, p.size);
}

// The trick panel: its five children are the buttons the bike shows during a wheelie or an
// endo. They pass the button numbers 0 to 4 the trick sequences are written in and wear
// the labels 1 to 5 of the keys that press them.
void trickPanel(Scene& s, SceneObject* canvas, SceneObject* camera) {
    const RideHudLayout& L = kLayout;
    UiRect* panel = ui::element(s, "stuntplace3a", canvas, L.stuntplacea1.pos, L.stuntplacea1.size);
    // Keys 1 to 5 and, on a pad, the d-pad (left, up, right, down) and the right stick by default.
    static constexpr Action kTricks[] = {Action::Trick1, Action::Trick2, Action::Trick3, Action::Trick4,
                                         Action::Trick5};
    for (int i = 0; i < 5; ++i) {
        std::string label = std::to_string(i + 1);
        Button* b = ui::button(s, "stunt" + label, &panel->object(), {(i - 2) * L.trickSpacing, 0}, L.trickSize, label,
                               Color(0, 1, 1, 0.5f));
        b->onPress.addCall(camera, "BikeStuntnew", std::to_string(i));
        b->action = kTricks[i];
        b->object().setActive(false);
    }
}

// The manual gears: "gearbutton" holds both, and only expert mode keeps it (the bike shifts
// by itself either way).
void gearButtons(Scene& s, SceneObject* canvas) {
    const RideHudLayout& L = kLayout;
    const Vector2 gearsAt = (L.gearup.pos + L.geardown.pos) * 0.5f;
    SceneObject* gears = &ui::element(s, "gearbutton", canvas, gearsAt,
                                      {L.geardown.pos.x - L.gearup.pos.x + L.gearup.size.x, L.gearup.size.y})
                              ->object();
    Place upAt{L.gearup.pos - gearsAt, L.gearup.size}, downAt{L.geardown.pos - gearsAt, L.geardown.size};
    Button* up = control(s, "gearup", gears, upAt, "GEAR +");
    up->object().addComponent<game::gearchange>()->isup = true;
    up->onPress.addCall(&up->object(), "changegear");
    up->action = Action::GearUp;
    Button* down = control(s, "geardown", gears, downAt, "GEAR -");
    down->object().addComponent<game::gearchange>()->isup = false;
    down->onPress.addCall(&down->object(), "changegear");
    down->action = Action::GearDown;
}

// Backfire, reset, the button layout and the pause.
void cornerButtons(Scene& s, SceneObject* canvas, SceneObject* camera) {
    const RideHudLayout& L = kLayout;
    // The backfire answers only on a bike with the last camshaft upgrade, as the camera decides.
    Button* bang = control(s, "backfirebutton", canvas, L.backfire, "BANG");
    bang->onPress.addCall(camera, "checkpauke");
    bang->action = Action::Backfire;

    Button* reset = control(s, "resetbike", canvas, L.resetbike, "RESET");
    reset->onPress.addCall(camera, "RestBike");
    reset->action = Action::Reset;

    // The layout button carries the layout behaviour; its label is "layouttext".
    Button* layout = control(s, "layoutbutton", canvas, L.layoutbutton, "Button\nlayout:1");
    if (Transform* label = layout->object().transform().find("Text")) {
        label->object().name = "layouttext";
        if (auto* t = label->object().getComponent<Text>()) t->fontSize = 16;
    }
    layout->object().addComponent<game::buttonlayout>();
    layout->onClick.addCall(&layout->object(), "nextlayout");
    layout->action = Action::Layout;

    // The pause is the garage menu behaviour's state 11; the pause panel's resume button closes it.
    Button* pause = control(s, "pausebutton", canvas, L.pausebutton, "II");
    pause->action = Action::Pause;
    pause->object().addComponent<game::showoptions2>()->shownumber = 11;
    pause->onClick.addCall(&pause->object(), "showopti");
}

void buildControls(Scene& s, SceneObject* hud, SceneObject* camera) {
    const RideHudLayout& L = kLayout;
    // Every touch control and its spots in one panel, moved in and out as a whole; its buttons
    // stay laid out while it is away, so their keys keep pressing them.
    UiRect* area = ui::element(s, "touchcontrols", hud, {0, 0}, {1280, 720});
    area->fill();
    SceneObject* canvas = &area->object();
    auto* touch = canvas->addComponent<game::TouchButtons>();
    touch->panel.reset(canvas);
    controlHints(s, touch);
    // The throttle and the brake move between these four, all on the bottom edge like them.
    for (auto [name, at] : {std::pair{"accelplace", &L.accelplace}, std::pair{"Brakeplace", &L.Brakeplace},
                            std::pair{"accel2place", &L.accel2place}, std::pair{"Brake2place", &L.Brake2place}}) {
        placeholder(s, name, canvas, *at);
        onBottomEdge(s.findAny(name));
    }
    placeholder(s, "stuntplacea1", canvas, L.stuntplacea1);
    placeholder(s, "stuntplacea2", canvas, L.stuntplacea2);

    // The physics compares the throttle with 1 and the brake with -1 exactly.
    Button* accel = control(s, "Accel", canvas, L.accelplace, "GAS");
    onBottomEdge(&accel->object());
    accel->onPress.addCall(camera, "BikeAccelForward", 1.0f);
    accel->onRelease.addCall(camera, "BikeAccelForward", 0.0f);
    // The controls answer to the player's bindings (Right/D, Left/A, ... by default).
    accel->action = Action::Throttle;

    Button* brake = control(s, "Brake", canvas, L.Brakeplace, "BRAKE");
    onBottomEdge(&brake->object());
    brake->onPress.addCall(camera, "BikeAccelBack", -1.0f);
    brake->onRelease.addCall(camera, "BikeAccelBack", 0.0f);
    brake->action = Action::Brake;

    trickPanel(s, canvas, camera);
    gearButtons(s, canvas);
    cornerButtons(s, canvas, camera);
}

// A panel the size of "gamemenu" that is shown at its local (0, 0, 0) with a card at its top.
SceneObject* menuPanel(Scene& s, const char* name, SceneObject* menu, const char* title) {
    const RideHudLayout& L = kLayout;
    UiRect* panel = ui::element(s, name, menu, {0, 0}, L.gamemenu.size);
    UiImage* card = ui::image(s, std::string(name) + "card", &panel->object(), L.menuCard.pos, L.menuCard.size, kPanel);
    card->color.a = 1;
    if (title) hudText(s, (std::string(name) + "title").c_str(), &card->object(), L.menuTitle, title, 36);
    return &panel->object();
}

// "gamemenu" draws the crash menu itself; child 0 (the in-ride pause bar) is hidden by a crash
// and by a win, child 1 (the level result) is shown by a win and covers the crash title. The menu
// and its pause bar.
std::pair<SceneObject*, SceneObject*> endMenu(Scene& s, SceneObject* canvas, SceneObject* restart) {
    const RideHudLayout& L = kLayout;
    UiImage* back = ui::image(s, "gamemenu", canvas, L.gamemenu.pos, L.gamemenu.size, kPanel);
    SceneObject* menu = &back->object();
    menu->addComponent<game::gamemenu>();
    Text* crashed = menu->addComponent<Text>();
    crashed->text = "You crashed";
    crashed->fontSize = 44;
    crashed->bold = true;
    crashed->alignment = TextAnchor::UpperCenter;
    crashed->color = Color::rgb8(255, 90, 70);

    SceneObject* paused = menuPanel(s, "pausepanel", menu, "Paused");
    if (SceneObject* pauseButton = s.findAny("pausebutton")) {
        Button* resume = ui::button(s, "resumebutton", paused, L.resumebutton.pos, L.resumebutton.size, "Resume",
                                    Color::rgb8(90, 160, 230));
        resume->keys = {Key::Space};
        resume->gamepadButtons = {GamepadButton::B};
        resume->onClick.addCall(pauseButton, "hideoptions");
    }
    // Every ride is recorded while it runs; this keeps it.
    saveReplayButton(s, paused, {0, -19});
    SceneObject* complete = menuPanel(s, "levelcomplete", menu, nullptr);
    Transform* card = complete->transform().getChild(0);
    // The end screen's title (game::showEndScreen); empty, the figures' first line stands for it.
    hudText(s, "endtitle", &card->object(), L.menuTitle, "", 36);
    hudText(s, "menuinfoa", &card->object(), L.menuInfo, "", 24, TextAnchor::UpperCenter);
    complete->transform().setLocalPosition(kHidden);

    Button* again = ui::button(s, "restartbutton", menu, L.restartbutton.pos, L.restartbutton.size, "Restart",
                               Color::rgb8(90, 200, 110));
    if (Transform* label = again->object().transform().find("Text")) label->object().name = "menurestarttext";
    again->onClick.addCall(restart, "restart2");
    again->keys = {Key::Return};
    Button* garage = ui::button(s, "garagebutton", menu, L.garagebutton.pos, L.garagebutton.size, "Garage",
                                Color::rgb8(230, 180, 70));
    garage->onClick.addCall(restart, "togaragee");
    garage->keys = {Key::G};
    Button* gears = ui::button(s, "gearsbutton", menu, L.gearsbutton.pos, L.gearsbutton.size, "Gears: auto / manual",
                               Color::rgb8(160, 170, 190));
    gears->onClick.addCall(menu, "changegears");
    if (auto* r = menu->getComponent<UiRect>()) {
        r->anchorMin = r->anchorMax = {1, 0.5f};
        r->pivot = {1 + L.gamemenuMargin / L.gamemenu.size.x, 0.5f};
    }
    // A sponsor reel for the ride's reward coins and a gas, up with the end window only.
    Button* doubled = ui::button(s, "doublecoinsbutton", menu, L.doublecoins.pos, L.doublecoins.size,
                                 "Watch video\nGet 10000 coins\n& 1 Gas", Color::rgb8(255, 214, 64));
    if (Transform* label = doubled->object().transform().find("Text")) {
        label->object().name = "doublecoinstext";
        if (auto* t = label->object().getComponent<Text>()) t->fontSize = 19;
    }
    doubled->object().addComponent<game::RewardedVideoButton>()->rideend = true;
    doubled->onClick.addCall(&doubled->object(), "rewardvideo");
    doubled->keys = {Key::C};
    doubled->gamepadButtons = {GamepadButton::Y};
    menu->transform().setLocalPosition(kHidden);
    return {menu, paused};
}

// The message window the restart behaviour opens and closes.
void messageWindow(Scene& s, SceneObject* canvas, SceneObject* restart) {
    const RideHudLayout& L = kLayout;
    UiImage* info = ui::image(s, "menu", canvas, L.menu.pos, L.menu.size, kPanel);
    hudText(s, "menutext", &info->object(), {{0, 30}, {560, 200}}, "", 26);
    Button* close = ui::button(s, "closemenu", &info->object(), {0, -110}, {160, 56}, "OK", Color::white());
    close->onClick.addCall(restart, "closemenua");
    info->object().transform().setLocalPosition(kHidden);
}

// Gas: the refill window and the button that shows the tank. The pause bar opens the window
// over the menu's buttons (it comes after them), and it goes with the menu.
void gasWindow(Scene& s, SceneObject* canvas, SceneObject* menu, SceneObject* paused, SceneObject* restart) {
    const RideHudLayout& L = kLayout;
    UiImage* refill = ui::image(s, "refillwindow", menu, L.refillwindow.pos, L.refillwindow.size, kPanel);
    refill->color.a = 1;
    SceneObject* refillWindow = &refill->object();
    Button* open = ui::button(s, "gaswindowbutton", paused, L.gaswindowbutton.pos, L.gaswindowbutton.size,
                              "Gas and coins (F)", Color::rgb8(245, 150, 30));
    open->keys = {Key::F};
    const Vector3 shownAt{L.refillwindow.pos.x, L.refillwindow.pos.y, 0};
    open->onClick.addListener([refillWindow, shownAt] { refillWindow->transform().setLocalPosition(shownAt); });
    Button* shut = ui::button(s, "refillclose", refillWindow, L.refillclose.pos, L.refillclose.size, "x",
                              Color::rgb8(120, 128, 145));
    shut->keys = {Key::X};
    shut->onClick.addListener([refillWindow] { refillWindow->transform().setLocalPosition(kHidden); });
    hudText(s, "refilltext", &refill->object(), {{0, 50}, {480, 100}}, "Out of gas!\nRefill the tank to ride on.", 26);
    Button* fill = ui::button(s, "refillbutton", &refill->object(), L.refillfill.pos, L.refillfill.size, "Refill",
                              Color::rgb8(90, 200, 110));
    fill->onClick.addCall(restart, "fill5");
    // Or a sponsor reel for 10 000 coins; "Try again" in the window's text when none is ready.
    Button* watch = ui::button(s, "refillvideobutton", &refill->object(), L.refillvideo.pos, L.refillvideo.size,
                               "Watch video", Color::rgb8(245, 150, 30));
    watch->object().addComponent<game::videogamemode>();
    watch->onClick.addCall(&watch->object(), "playrefillvideo");
    watch->keys = {Key::V};
    watch->gamepadButtons = {GamepadButton::X};
    refill->object().transform().setLocalPosition(kHidden);
    // Shown by a refill (at the restart behaviour's gasposition), hidden until then.
    Button* gas =
        ui::button(s, "gasbutton", canvas, L.gasbutton.pos, L.gasbutton.size, "Fuel", Color::rgb8(230, 180, 70));
    gas->object().transform().setLocalPosition(kHidden);
}

void buildMenus(Scene& s, SceneObject* canvas, SceneObject* restart) {
    auto [menu, paused] = endMenu(s, canvas, restart);
    messageWindow(s, canvas, restart);
    gasWindow(s, canvas, menu, paused, restart);
}

} // namespace

void buildRideCanvas(Scene& s, SceneObject* camera, SceneObject* restart) {
    Canvas* canvas = ui::canvas(s);
    SceneObject* c = &canvas->object();
    buildHud(s, c, camera);
    buildControls(s, c, camera);
    buildMenus(s, c, restart);
    if (auto* r = restart ? restart->getComponent<game::restart>() : nullptr)
        r->gasposition = {kLayout.gasbutton.pos.x, kLayout.gasbutton.pos.y, 0};
}

} // namespace content::ride
