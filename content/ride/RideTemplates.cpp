/*
 * Fills the template registry with builders for the ride's floating texts, loading screen,
 * tutorial cards and explosion. Registering only stores a lambda under each path; the objects are
 * made when a lambda is handed a Scene. The tutorial cards look up their key names at that later
 * moment, through withKeys and the scene's own input. Each builder returns the top object of what
 * it made, with the other parts hanging under it.
 */
#include <string>

#include "content/ride/Ride.hpp"
#include "content/ride/RideParts.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Build.hpp"
#include "game/world/Explosion.hpp"
#include "game/world/coinprefab.hpp"

namespace content::ride {

using namespace engine;

namespace {

// Floating texts and overlays remove themselves after this many physics steps.
void lastsFor(SceneObject* o, float steps) { o->addComponent<game::coinprefab>()->maxtime = steps; }

// Returns the text's own object and not the Text, so that callers can add the component that rules
// its lifetime.
SceneObject* floatingText(Scene& s, const char* name, const char* text, Color color, float size,
                          Vector2 box = {420, 110}) {
    Text* t = ui::text(s, name, nullptr, {0, 0}, box, text, size);
    t->color = color;
    t->bold = true;
    return &t->object();
}

// A hint card shown at "tutopaikka" for the first seconds of a tutorial level.
SceneObject* tutorial(Scene& s, const char* text) {
    UiImage* card = ui::image(s, "tutorial", nullptr, {0, 0}, {760, 110}, Color(0, 0, 0, 0.55f));
    // The card is only for reading, so it is taken out of pointer hit tests and does not block
    // what lies under it.
    card->raycastTarget = false;
    // The marks are replaced once, as the card is built, so a key rebound while it is showing does
    // not change its words. As a child of the card the text goes away with it.
    Text* t = ui::text(s, "hint", &card->object(), {0, 0}, {730, 100}, withKeys(text, s.context().input), 24);
    t->color = Color::white();
    lastsFor(&card->object(), 600);
    return &card->object();
}

// Both fields are bare pointers and own nothing. The texts are string literals, which last as long
// as the program, so a builder can keep the pointer.
struct Hint {
    const char* path;
    const char* text;
};

// The trick buttons are labelled 1 to 5 (and keys 1 to 5); the hints name them by those labels.
constexpr Hint kHints[] = {
    {ridepaths::maatutorial1, "Hold {throttle} for throttle.\nHold {leanback} to lift and balance a wheelie (Shift: "
                              "higher).\nRide 50 m on the back wheel!"},
    {ridepaths::maatutorial2,
     "Brake with {brake} and lean forward with {leanforward}:\nan endo on the front wheel. Ride 20 m of endo!"},
    {ridepaths::maatutorial3, "On dirt the back wheel slides: keep the throttle open at speed\nand drift for 20 m."},
    {ridepaths::maatutorial4, "In a wheelie above 30 degrees the trick buttons appear.\nPress 4 then 3 for Hand up (on "
                              "a gamepad: d-pad down, then right)."},
    {ridepaths::maatutorial4b,
     "Tricks in one wheelie build a combo:\nHand up (4, 3, or d-pad down, right) twice for a 2X combo."},
    {ridepaths::maatutorial5,
     "Flamingo: in a wheelie press 2, 4, 3 (d-pad up, down, right)\nand hold the pose until it pays."},
};

} // namespace

// Works on its own copy of the text and swaps each {action id} mark for the bound key names. With
// a main key shown as W and an alternate shown as Up, "Hold {throttle}" becomes "Hold W or Up".
// Marks that match no action stay as they are.
std::string withKeys(std::string text, const Input* in) {
    for (int i = 0; i < kActionCount; ++i) {
        Action a = static_cast<Action>(i);
        std::string mark = "{" + std::string(actionId(a)) + "}";
        // The search starts from the front again after each replacement, so it ends only while no
        // key name contains the mark itself.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            // Without an input the default-constructed bindings supply the names.
            Bindings keys = in ? in->bindings : Bindings();
            std::string name(keyName(keys[a].key));
            if (keys[a].alt != Key::None) name += " or " + std::string(keyName(keys[a].alt));
            text.replace(at, mark.size(), name.empty() ? "(unbound)" : name);
        }
    }
    return text;
}

void registerRideTemplates(TemplateRegistry& templates) {
    templates.add(ridepaths::coinprefab, [](Scene& s) {
        SceneObject* o = floatingText(s, "coinprefab", "", Color::rgb8(255, 214, 64), 34);
        // The text starts empty and maxtime keeps the component's own default, unlike the record
        // text below, which sets 120 steps.
        o->addComponent<game::coinprefab>();
        return o;
    });
    templates.add(ridepaths::coinprefab2, [](Scene& s) {
        SceneObject* o = floatingText(s, "coinprefab2", "New record!", Color::rgb8(255, 120, 40), 40, {300, 60});
        lastsFor(o, 120);
        return o;
    });
    templates.add(ridepaths::loadingicon, [](Scene& s) {
        // No lifetime is set here, so the screen stays until other code removes it.
        UiImage* screen = ui::image(s, "loading", nullptr, {0, 0}, {1280, 720}, Color(0.05f, 0.06f, 0.09f, 0.92f));
        Text* t = ui::text(s, "loadingtext", &screen->object(), {0, 0}, {600, 80}, "Loading...", 44);
        t->bold = true;
        return &screen->object();
    });
    for (const Hint& h : kHints) {
        // The lambda copies this pointer, so it does not depend on the loop variable when it runs
        // later.
        const char* text = h.text;
        templates.add(h.path, [text](Scene& s) { return tutorial(s, text); });
    }
    templates.add(ridepaths::explosion, [](Scene& s) {
        SceneObject* o = s.createObject("explosion");
        // 400 particles a second for 0.4 s makes about 160, and the last is gone about 1.6 s after
        // the start.
        o->addComponent<ParticleSystem>()->configure({.emissionRate = 400,
                                                      .startColor = Color(1.0f, 0.55f, 0.15f, 1),
                                                      .startSize = 0.6f,
                                                      .startSpeed = 7,
                                                      .startLifetime = 1.2f,
                                                      .gravityScale = -0.2f,
                                                      .coneAngle = 80,
                                                      .loop = false,
                                                      .duration = 0.4f});
        // The smoke is a child of the blast and is removed with it. It emits for 1 s and each puff
        // lives 2.5 s, so removing the parent before about 3.5 s would cut it short.
        SceneObject* smoke = s.createObject("smoke", o);
        smoke->addComponent<ParticleSystem>()->configure({.emissionRate = 120,
                                                          .startColor = Color(0.25f, 0.25f, 0.25f, 0.8f),
                                                          .startSize = 1.2f,
                                                          .startSpeed = 2,
                                                          .startLifetime = 2.5f,
                                                          .gravityScale = -0.1f,
                                                          .coneAngle = 40,
                                                          .loop = false,
                                                          .duration = 1.0f});
        // The blast clears itself away once its smoke has drifted off.
        o->addComponent<game::explosion>();
        return o;
    });
}

} // namespace content::ride
