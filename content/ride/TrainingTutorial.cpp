// The training ride's tutorial on the ride canvas: the welcome card the ride waits behind, the
// first hint with its little wheelie picture, and the trick list a key opens.
#include <cmath>
#include <memory>
#include <string>

#include "content/ride/RideParts.hpp"
#include "engine/core/Image.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "game/bicycle/stuntbuttonnew.hpp"
#include "game/bicycle/stuntbuttonnewclosee.hpp"
#include "game/modes/tutomenu.hpp"
#include "game/modes/tutotimer.hpp"
#include "game/modes/tutpicanim.hpp"

namespace content::ride {

using namespace engine;

namespace {

struct Place {
    Vector2 pos, size;
};

// Every position of the tutorial, in one place. The hint and its picture sit under the wheelie
// count, the list's button under the layout button in the right corner.
struct TutorialLayout {
    Place hint{{70, 150}, {600, 56}};
    Place picture{{-310, 150}, {120, 80}};
    Place tricksButton{{585, 185}, {90, 50}};
    Place menu{{0, -5}, {680, 520}};
    Place menuTitle{{0, 225}, {500, 40}};
    Place menuKeys{{0, 192}, {640, 24}};
    Place tabs{{0, 150}, {600, 48}};
    Place wheelieTab{{-150, 0}, {280, 44}};
    Place endoTab{{150, 0}, {280, 44}};
    Place list{{0, -75}, {600, 360}};
    Place close{{305, 225}, {50, 40}};
    float rowHeight = 38;
    Vector2 rowSize{560, 34};
    // Under the hint, which waits beside it for the ride to begin.
    Place welcomeCard{{0, -45}, {720, 300}};
    Place welcomeTitle{{0, 60}, {640, 56}};
    Place welcomeText{{0, -35}, {660, 120}};
    Place welcomeOk{{0, -150}, {220, 60}};
};
const TutorialLayout kLayout;

constexpr Vector3 kMenuHidden{9999, -20, 0};
const Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
const Color kRow{0.22f, 0.5f, 0.85f, 1};
const Color kTab{0.9f, 0.9f, 0.95f, 0.55f};

// The body tricks as the trick buttons 1 to 5 enter them; the ones a rider can also do in an
// endo go on the endo list too.
struct TrickLine {
    const char* name;
    const char* keys;
    bool inEndo;
};
constexpr TrickLine kTricks[] = {
    {"Legs wide open", "2 1 4 3", true}, {"Hand up", "4 3", true},          {"Superman", "5 4 1 2 3", false},
    {"Legs on bar", "4 1 2 3", true},    {"One knee", "5 2 3", false},      {"Sit on knees", "4 5 3", false},
    {"Back foot rest", "1 3", false},    {"Passenger stand", "2 3", false}, {"Flamingo", "2 4 3", false},
};

Text* label(Scene& s, const char* name, SceneObject* parent, const Place& p, std::string text, float size) {
    Text* t = ui::text(s, name, parent, p.pos, p.size, std::move(text), size);
    t->color = Color::white();
    t->bold = true;
    return t;
}

// -- the wheelie picture: the bike lifting its front wheel, in three frames ----------------------

void dot(Image& img, float x, float y, float r, Color c) {
    for (int py = static_cast<int>(y - r); py <= static_cast<int>(y + r); ++py)
        for (int px = static_cast<int>(x - r); px <= static_cast<int>(x + r); ++px)
            if (px >= 0 && py >= 0 && px < img.width && py < img.height &&
                (px - x) * (px - x) + (py - y) * (py - y) <= r * r)
                img.set(px, py, c);
}

void line(Image& img, Vector2 a, Vector2 b, float width, Color c) {
    const float length = (b - a).magnitude();
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const Vector2 p = Vector2::lerp(a, b, static_cast<float>(i) / steps);
        dot(img, p.x, p.y, width / 2, c);
    }
}

void ring(Image& img, Vector2 at, float r, float width, Color c) {
    for (int i = 0; i < 48; ++i) {
        const float a0 = i * 2 * math::PI / 48, a1 = (i + 1) * 2 * math::PI / 48;
        line(img, at + Vector2{std::cos(a0), std::sin(a0)} * r, at + Vector2{std::cos(a1), std::sin(a1)} * r, width, c);
    }
}

// `lift` degrees of wheelie, pivoting on the back wheel; the rider leans back as it rises.
std::shared_ptr<Image> wheeliePicture(float lift) {
    auto img = std::make_shared<Image>(120, 80, Color(0, 0, 0, 0));
    const Color ink = Color::white(), accent = Color::rgb8(255, 150, 40);
    line(*img, {4, 74}, {116, 74}, 2, Color(1, 1, 1, 0.5f));
    const float a = lift * math::Deg2Rad;
    const Vector2 rear{32, 62};
    // Along the bike and up from it, in image pixels (y grows down).
    const Vector2 along{std::cos(a), -std::sin(a)}, up{-std::sin(a), -std::cos(a)};
    auto at = [&](float x, float y) { return rear + along * x + up * y; };
    ring(*img, rear, 12, 3, ink);
    ring(*img, at(56, 0), 12, 3, ink);
    line(*img, rear, at(26, 14), 4, accent);
    line(*img, at(26, 14), at(52, 22), 4, accent);
    line(*img, at(52, 22), at(56, 0), 3, ink);
    line(*img, at(14, 18), at(32, 20), 5, ink);
    // The rider: seat, back leaning back, arms to the bar, helmet.
    const Vector2 hip = at(22, 22), shoulder = at(16 - lift * 0.15f, 42);
    line(*img, hip, shoulder, 5, ink);
    line(*img, shoulder, at(48, 28), 3, ink);
    line(*img, hip, at(34, 8), 4, ink);
    dot(*img, shoulder.x + up.x * 8, shoulder.y + up.y * 8, 6, accent);
    img->touch();
    return img;
}

// -- the pieces --------------------------------------------------------------------------------

// The first hint: it goes after twelve seconds or when clicked. Beside it the wheelie in three
// pictures, which goes with it.
void firstHint(Scene& s, SceneObject* canvas) {
    const TutorialLayout& L = kLayout;
    Button* hint = ui::button(s, "tutohint", canvas, L.hint.pos, L.hint.size, "", Color(0, 0, 0, 0.55f));
    label(s, "tutohinttext", &hint->object(), {{0, 0}, L.hint.size - Vector2{20, 8}},
          withKeys("Hold {leanback} to lift the front wheel", s.context().input), 26);
    hint->object().addComponent<game::tutotimer>();
    hint->onClick.addCall(&hint->object(), "tuhoo");

    UiImage* picture = ui::image(s, "tutopicture", &hint->object(), L.picture.pos - L.hint.pos, L.picture.size);
    picture->raycastTarget = false;
    auto* anim = picture->object().addComponent<game::tutpicanim>();
    // The three pictures the animation takes in turn, held out of sight under the hint.
    SceneObject* frames = s.createObject("tutopictures", &hint->object());
    frames->transform().setLocalPosition({9999, 0, 0});
    UiImage** into[] = {&anim->kuva1, &anim->kuva2, &anim->kuva3};
    const float lifts[] = {0, 14, 28};
    for (int i = 0; i < 3; ++i) {
        UiImage* f = ui::image(s, "kuva" + std::to_string(i + 1), frames, {0, 0}, L.picture.size);
        f->sprite = wheeliePicture(lifts[i]);
        *into[i] = f;
    }
    picture->sprite = anim->kuva1->sprite;
}

Button* tab(Scene& s, const char* name, SceneObject* parent, const Place& p, const char* text, SceneObject* menu,
            const char* op) {
    Button* b = ui::button(s, name, parent, p.pos, p.size, text, kTab);
    b->onClick.addCall(menu, op);
    return b;
}

// One list of trick buttons; a pressed one greys out, so the player sees what was tried.
SceneObject* trickList(Scene& s, const char* name, SceneObject* parent, bool endo) {
    const TutorialLayout& L = kLayout;
    SceneObject* list = &ui::element(s, name, parent, L.list.pos, L.list.size)->object();
    int row = 0;
    for (const TrickLine& t : kTricks) {
        if (endo && !t.inEndo) continue;
        const float y = L.list.size.y / 2 - L.rowHeight / 2 - row * L.rowHeight;
        Button* b = ui::button(s, std::string("trick ") + t.name, list, {0, y}, L.rowSize,
                               std::string(t.name) + "     " + t.keys, kRow);
        b->object().addComponent<game::stuntbuttonnew>();
        b->onClick.addCall(&b->object(), "clickmenow");
        ++row;
    }
    return list;
}

// The trick list, off screen until its button (or T) opens it.
void trickMenu(Scene& s, SceneObject* canvas) {
    const TutorialLayout& L = kLayout;
    UiImage* panel = ui::image(s, "tutomenu", canvas, L.menu.pos, L.menu.size, kPanel);
    SceneObject* menu = &panel->object();
    menu->addComponent<game::tutomenu>();
    menu->transform().setLocalPosition(kMenuHidden);

    SceneObject* list = &ui::element(s, "tricklist", menu, {0, 0}, L.menu.size)->object();
    label(s, "tricktitle", list, L.menuTitle, "Tricks", 32);
    SceneObject* tabs = &ui::element(s, "tricktabs", list, L.tabs.pos, L.tabs.size)->object();
    tab(s, "wheelietricks", tabs, L.wheelieTab, "Wheelie tricks", menu, "naytawheelietemput");
    tab(s, "endotricks", tabs, L.endoTab, "Endo tricks", menu, "naytaendotemput");
    trickList(s, "wheelielist", list, false);
    trickList(s, "endolist", list, true)->setActive(false);
    // After the lists: the menu shows and hides the list's children 2 and 3.
    Text* keys = label(s, "trickkeys", list, L.menuKeys,
                       "Trick keys 1 to 5, in a wheelie or an endo (pad: d-pad, right stick)", 17);
    keys->bold = false;
    tab(s, "closetricks", menu, L.close, "X", menu, "suljemenu");

    Button* open = ui::button(s, "tutomenubutton", canvas, L.tricksButton.pos, L.tricksButton.size, "Tricks\n(T)",
                              Color(0.9f, 0.9f, 0.95f, 0.45f));
    open->keys = {Key::T};
    open->onClick.addCall(menu, "vaihdamenu");
}

// The welcome card: the ride waits behind it until OK (O, the pad's A, a click).
void welcome(Scene& s, SceneObject* canvas) {
    const TutorialLayout& L = kLayout;
    SceneObject* o = &ui::element(s, "tutowelcome", canvas, {0, 0}, {1280, 720})->object();
    ui::image(s, "tutowelcomedim", o, {0, 0}, {1280, 720}, Color(0, 0, 0, 0.45f));
    ui::image(s, "tutowelcomecard", o, L.welcomeCard.pos, L.welcomeCard.size, kPanel);
    label(s, "tutowelcometitle", o, L.welcomeTitle, "Welcome to training", 40);
    Text* body = label(s, "tutowelcometext", o, L.welcomeText,
                       withKeys("The target at the top names a trick.\nLift a wheelie with {leanback}, press the trick "
                                "keys\nand hold the pose until it counts. T lists every trick.",
                                s.context().input),
                       22);
    body->bold = false;
    Button* ok = ui::button(s, "tutowelcomeok", o, L.welcomeOk.pos, L.welcomeOk.size, "OK (Enter)", kRow);
    // The end window's Restart also answers Enter, but only while it is in view; the card and the
    // end window never share the screen.
    ok->keys = {Key::Return, Key::O};
    ok->gamepadButtons = {GamepadButton::A};
    auto* closes = o->addComponent<game::stuntbuttonnewclosee>();
    // A pilot, or a run with no window to show the card in, has nobody to press OK.
    closes->onlyWhenWatched = true;
    ok->onClick.addCall(o, "closemeee");
}

} // namespace

void buildTrainingTutorial(Scene& scene) {
    SceneObject* canvas = scene.find("Canvas");
    if (!canvas) return;
    firstHint(scene, canvas);
    trickMenu(scene, canvas);
    // Last, so that it lies over everything else on the canvas.
    welcome(scene, canvas);
}

} // namespace content::ride
