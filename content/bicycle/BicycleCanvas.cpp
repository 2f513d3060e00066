#include "content/bicycle/BicycleCanvas.hpp"

#include <optional>
#include <string>
#include <vector>

#include "content/ride/SaveReplayButton.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Build.hpp"
#include "game/bicycle/BicycleRestart.hpp"
#include "game/bicycle/PedalStick.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/pedalgas.hpp"
#include "game/settings/TouchButtons.hpp"

namespace content::bicycle {

using namespace engine;

namespace {

// Position and size as handed to the ui builders along with a parent. Most places are given the
// canvas as parent, but `stick` is given the pedal ring, so moving the ring takes the stick with
// it.
struct Place {
    Vector2 pos, size;
};

// Every position of the canvas, in one place (reference pixels from the centre, y up).
struct BicycleHudLayout {
    Place coinsLabel{{-585, 325}, {80, 40}};
    Place coins{{-440, 325}, {200, 40}};
    Place record{{-470, 285}, {260, 34}};
    Place angleslider1{{-450, 245}, {280, 18}};
    Place angleLabel{{-450, 222}, {280, 22}};
    Place currentwheelie{{0, 270}, {500, 70}};
    Place pedalring{{500, -210}, {200, 200}};
    Place stick{{70, 0}, {56, 56}};
    Place pedalLabel{{500, -90}, {220, 28}};
    Place jumpsliderparent{{500, -20}, {220, 18}};
    Place brake{{-540, -250}, {150, 110}};
    Place wheelie{{-370, -250}, {150, 110}};
    Place jump{{-540, -120}, {150, 90}};
    Place upright{{-370, -120}, {150, 90}};
    Place garage{{585, 325}, {100, 44}};
    Place pause{{490, 325}, {70, 44}};
    Place paused{{0, 120}, {400, 70}};
    Vector2 stuntStart{-230, -310};
    Vector2 stuntSize{100, 56};
    float stuntSpacing = 108;
    // The keyboard's and the pad's hints, two lines in each bottom corner.
    Place hintsLeft{{-330, -325}, {600, 60}};
    Place hintsRight{{330, -325}, {600, 60}};
    Place menu{{0, 0}, {600, 460}}; // shown at the origin, over the key list
    Place endPlace{{0, 195}, {560, 30}};
    Place endTitle{{0, 155}, {560, 56}};
    Place endFigures{{0, 10}, {540, 200}};
    Place rideAgain{{-145, -165}, {270, 70}};
    Place menuGarage{{145, -165}, {270, 70}};
};
const BicycleHudLayout kLayout;

// Parking place for what is out of sight. Its x must stay above the 5000 that the pause listener
// tests, or a parked menu would count as open and block pausing.
constexpr Vector3 kHidden{9990, 0, 0};
const Color kControl{0.9f, 0.9f, 0.95f, 0.45f};
const Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};

Text* label(Scene& s, const char* name, SceneObject* parent, const Place& p, std::string text, float size,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = ui::text(s, name, parent, p.pos, p.size, std::move(text), size, align);
    t->color = Color::white();
    t->bold = true;
    return t;
}

// "W/Up": the keys the player has bound to the action, as the labels name them; both Shifts
// are one "Shift" and Escape is "Esc", so the defaults read as short as the key list allows.
std::string keysOf(const Bindings& b, Action a) {
    // The order of the keys matters: only left Shift followed by right Shift, with nothing else
    // bound, is shortened to "Shift". Other lists are joined with "/", and an action without keys
    // gives "-", so a caption is never left blank.
    std::vector<Key> keys = b.keys(a);
    if (keys == std::vector<Key>{Key::LeftShift, Key::RightShift}) return "Shift";
    std::string out;
    for (Key k : keys) out += (out.empty() ? "" : "/") + std::string(k == Key::Escape ? "Esc" : keyName(k));
    return out.empty() ? "-" : out;
}

// The first of them, where a button's caption has room for one.
std::string firstKeyOf(const Bindings& b, Action a) {
    // Cuts at the first "/", so "W/Up" becomes "W". Without a slash `find` returns npos and
    // `substr` keeps the whole text, which lets "-" through unchanged.
    std::string all = keysOf(b, a);
    return all == "Shift" ? all : all.substr(0, all.find('/'));
}

// A scene without input gets default bindings, so its captions can still be written. They are
// static because the function returns a reference, which must outlive the call.
const Bindings& bindingsOf(Scene& s) {
    static const Bindings kDefaults;
    return s.context().input ? s.context().input->bindings : kDefaults;
}

// A control held by the keys and pad buttons bound to `action`, read by the canvas each frame.
Button* button(Scene& s, const char* name, SceneObject* parent, const Place& p, const std::string& text,
               std::optional<Action> action) {
    // Passing no action leaves the button without a binding, as the stunt buttons need. The
    // smaller font is set on the "Text" child, where there is one.
    Button* b = ui::button(s, name, parent, p.pos, p.size, text, kControl);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* label = t->object().getComponent<Text>()) label->fontSize = 20;
    b->action = action;
    return b;
}

// The texts start with placeholder values and are found by their object names. The angle bar is a
// slider used as a gauge: it runs from 0 to 110, takes no input and has its handle image switched
// off.
void hud(Scene& s, SceneObject* canvas) {
    const BicycleHudLayout& L = kLayout;
    label(s, "coinslabel", canvas, L.coinsLabel, "Coins", 18, TextAnchor::MiddleLeft)->color =
        Color::rgb8(255, 214, 64);
    label(s, "coins", canvas, L.coins, "0", 30, TextAnchor::MiddleLeft)->color = Color::rgb8(255, 214, 64);
    label(s, "record", canvas, L.record, "Record: 0m", 22, TextAnchor::MiddleLeft);
    Slider* angle = ui::slider(s, "angleslider1", canvas, L.angleslider1.pos, L.angleslider1.size, 0, 110, 0);
    angle->interactable = false;
    if (angle->fillRect) angle->fillRect->object().name = "anglefill";
    if (angle->handleRect)
        if (auto* h = angle->handleRect->object().getComponent<UiImage>()) h->setEnabled(false);
    label(s, "anglelabel", canvas, L.angleLabel, "Wheelie angle", 16);
    label(s, "currentwheelie", canvas, L.currentwheelie, "", 48);
}

void pedalRing(Scene& s, SceneObject* canvas, game::TouchButtons* touch) {
    const BicycleHudLayout& L = kLayout;
    UiImage* ring = ui::image(s, "pedalring", canvas, L.pedalring.pos, L.pedalring.size, Color(1, 1, 1, 0.22f));
    UiImage* stick = ui::image(s, "Stick", &ring->object(), L.stick.pos, L.stick.size, Color::rgb8(255, 200, 60));
    stick->raycastTarget = false;
    stick->object().addComponent<game::pedalgas>();
    auto* drive = stick->object().addComponent<game::PedalStick>();
    drive->ring = ring->object().getComponent<UiRect>();
    drive->radius = 70;
    Text* pedalLabel = label(s, "pedallabel", canvas, L.pedalLabel,
                             "PEDAL: circle / " + firstKeyOf(bindingsOf(s), Action::Pedal) + " / RT", 18);
    // The stick's travel is measured where it stands, so the ring stays put and is only not drawn.
    for (Graphic* g : std::initializer_list<Graphic*>{ring, stick, pedalLabel}) touch->faded.emplace_back(g);
    UiRect* jumpParent = ui::element(s, "jumpsliderparent", canvas, L.jumpsliderparent.pos, L.jumpsliderparent.size);
    Slider* jump = ui::slider(s, "jumpslider", &jumpParent->object(), {0, 0}, L.jumpsliderparent.size, 0, 100, 0);
    jump->interactable = false;
}

void controls(Scene& s, SceneObject* canvas) {
    const BicycleHudLayout& L = kLayout;
    SceneObject* hub = s.find("gameScenario");
    const Bindings& keys = bindingsOf(s);
    auto caption = [&keys](const char* what, Action a, const char* how = "") {
        return std::string(what) + "\n" + how + firstKeyOf(keys, a);
    };
    Button* brake = button(s, "brakebutton", canvas, L.brake, caption("BRAKE", Action::CycleBrake), Action::CycleBrake);
    brake->onPress.addCall(hub, "jarruu");
    brake->onRelease.addCall(hub, "eikaasua");
    Button* wheelie =
        button(s, "wheeliebutton", canvas, L.wheelie, caption("WHEELIE", Action::Wheelie), Action::Wheelie);
    wheelie->onPress.addCall(hub, "nojaataakse");
    wheelie->onRelease.addCall(hub, "einojaa");
    Button* jump = button(s, "jumpbutton", canvas, L.jump, caption("JUMP", Action::Jump, "hold "), Action::Jump);
    jump->onPress.addCall(hub, "valmistautuuhyppyyn");
    jump->onRelease.addCall(hub, "hyppyvalmis");
    Button* upright =
        button(s, "uprightbutton", canvas, L.upright, caption("UPRIGHT", Action::Upright), Action::Upright);
    upright->onClick.addListener([&s] {
        if (SceneObject* o = s.find("gameScenario"))
            if (auto* h = o->getComponent<game::controlHub>()) h->restartBike = true;
    });
    Button* garage = button(s, "garagebutton", canvas, L.garage, "Garage", Action::Garage);
    garage->onClick.addCall(hub, "resettii");
    button(s, "pausebutton", canvas, L.pause, "II", Action::CyclePause);

    // The stunts: their keys and pad buttons are read by the pedal controls themselves, so
    // these buttons answer to the pointer alone.
    struct Stunt {
        const char* name;
        const char* text;
        Action action;
    };
    static constexpr Stunt kStunts[] = {
        {"StuntBunnyHope", "HOP", Action::StuntHop},          {"StuntBackFlip360", "FLIP", Action::StuntFlip},
        {"StuntTurnLeft180", "180", Action::StuntTurn},       {"StuntBunnyShiftRight", "HOP >", Action::StuntHopRight},
        {"StuntHoldForOneSecond", "HOLD", Action::StuntHold}, {"StuntManual", "MANUAL", Action::StuntManual}};
    for (int i = 0; i < 6; ++i) {
        const Stunt& st = kStunts[i];
        Place p{{L.stuntStart.x + i * L.stuntSpacing, L.stuntStart.y}, L.stuntSize};
        Button* b = button(s, st.name, canvas, p, caption(st.text, st.action), std::nullopt);
        if (Transform* t = b->object().transform().find("Text"))
            if (auto* text = t->object().getComponent<Text>()) text->fontSize = 15;
        std::string stunt = st.name;
        b->onPress.addListener([&s, stunt] {
            if (SceneObject* pedals = s.find("bicycle_pedals")) pedals->sendMessage("stunt", stunt);
        });
    }
}

// The touch controls' panel: moved off the window while the player rides by keys or pad.
game::TouchButtons* touchPanel(Scene& s, SceneObject* canvas) {
    UiRect* area = ui::element(s, "touchcontrols", canvas, {0, 0}, {1280, 720});
    area->fill();
    auto* touch = area->object().addComponent<game::TouchButtons>();
    touch->panel.reset(&area->object());
    return touch;
}

// What the key list said, in the bottom corners while the buttons are away.
void controlHints(Scene& s, SceneObject* canvas, game::TouchButtons* touch) {
    using game::ControlHint;
    using game::hintFor;
    auto corner = [&](const char* name, const Place& p, TextAnchor align, std::vector<ControlHint> items) {
        Text* t = label(s, name, canvas, p, "", 15, align);
        t->wrap = false;
        touch->hints.push_back({Ref<Text>(t), std::move(items)});
    };
    corner("controlhints", kLayout.hintsLeft, TextAnchor::LowerLeft,
           {hintFor(Action::Pedal, "pedal"), hintFor(Action::Sprint, "sprint"),
            ControlHint{Action::SteerLeft, Action::SteerRight, "steer"}, hintFor(Action::CycleBrake, "brake"),
            hintFor(Action::Wheelie, "wheelie"), hintFor(Action::Jump, "jump")});
    corner("controlhints2", kLayout.hintsRight, TextAnchor::LowerRight,
           {ControlHint{Action::StuntHop, Action::StuntManual, "stunts"}, hintFor(Action::Upright, "upright"),
            hintFor(Action::SideView, "side view"), hintFor(Action::CyclePause, "pause"),
            hintFor(Action::Garage, "garage")});
}

// The end window: "gamemenu" stays at the origin as a frame with the pause bar (child 0) and the
// result card "menu" (child 1), each shown by moving it in, so the shared end-screen calls read
// and show it as they do in the motorbike rides.
void endWindow(Scene& s, SceneObject* canvas) {
    const BicycleHudLayout& L = kLayout;
    SceneObject* frame = &ui::element(s, "gamemenu", canvas, {0, 0}, {1280, 720})->object();

    SceneObject* bar = &ui::element(s, "pausebar", frame, {0, 0}, {1280, 720})->object();
    const std::string pausedText = "Paused (" + firstKeyOf(bindingsOf(s), Action::CyclePause) + ")";
    label(s, "pausedtext", bar, L.paused, pausedText, 48);
    SceneObject* save = ride::saveReplayButton(s, bar, {L.paused.pos.x, L.paused.pos.y - 70});
    const Vector3 saveAt = save->transform().localPosition();
    save->transform().setLocalPosition(kHidden);
    bar->transform().setLocalPosition(kHidden);

    UiImage* menu = ui::image(s, "menu", frame, L.menu.pos, L.menu.size, kPanel);
    menu->color.a = 1; // nothing under it shows through the figures
    SceneObject* m = &menu->object();
    m->addComponent<game::BicycleRestart>();
    // Which ride this was; the content of each scene names it.
    label(s, "endplace", m, L.endPlace, "", 20)->color = Color::rgb8(200, 205, 215);
    label(s, "endtitle", m, L.endTitle, "Game over", 44)->color = Color::rgb8(255, 90, 70);
    label(s, "menuinfoa", m, L.endFigures, "", 22);
    Button* ride = ui::button(s, "rideagain", m, L.rideAgain.pos, L.rideAgain.size, "Ride again (Enter)",
                              Color::rgb8(90, 200, 110));
    ride->keys = {Key::Return};
    ride->gamepadButtons = {GamepadButton::A};
    ride->onClick.addCall(m, "ajauudestaan");
    Button* garage = ui::button(s, "menugarage", m, L.menuGarage.pos, L.menuGarage.size, "Garage (G / Esc)",
                                Color::rgb8(230, 180, 70));
    // Escape is the ride's way back; on the end window it takes the same way.
    garage->keys = {Key::G};
    garage->action = Action::Garage;
    garage->gamepadButtons = {GamepadButton::B};
    garage->onClick.addCall(m, "tallille");
    m->transform().setLocalPosition(kHidden);

    // The pause key pauses and resumes; a finished ride has stopped time for good and is left alone.
    if (SceneObject* p = s.find("pausebutton"))
        if (auto* pause = p->getComponent<Button>())
            pause->onClick.addListener([&s, bar, m, save, saveAt] {
                if (m->transform().localPosition().x < 5000) return;
                Time& t = *s.context().time;
                t.timeScale = t.timeScale == 0 ? 1.0f : 0.0f;
                const bool paused = t.timeScale == 0;
                bar->transform().setLocalPosition(paused ? Vector3{0, 0, 0} : kHidden);
                save->transform().setLocalPosition(paused ? saveAt : kHidden);
            });
}

} // namespace

void buildBicycleCanvas(Scene& s) {
    Canvas* canvas = ui::canvas(s);
    SceneObject* c = &canvas->object();
    hud(s, c);
    game::TouchButtons* touch = touchPanel(s, c);
    pedalRing(s, c, touch);
    controls(s, &touch->object());
    controlHints(s, c, touch);
    endWindow(s, c);
}

} // namespace content::bicycle
