// The garage's small offers: the gas refill panel behind the top bar's gas button, and in the
// settings the social-page gift, the link panel and the expert switch.
#include <string>

#include "content/garage/GarageParts.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/coinoffer.hpp"

namespace content::garage {

using namespace engine;

namespace {

// Makes a button and restyles the caption in its child named "Text"; without that child the button
// keeps its default look. A null target leaves the click unbound and `operation` unused, for a
// caller such as the page gift, whose target is the button's own object and so exists only after
// this call.
Button* offerButton(Scene& s, const char* name, SceneObject* parent, Vector2 pos, Vector2 size, const char* text,
                    Color color, SceneObject* target, const char* operation) {
    Button* b = ui::button(s, name, parent, pos, size, text, color);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->bold = true;
            // The height sets the size up to a cap of 20: the 40-high gas button gets 16.8, while
            // a 56-high one would get 23.5 and is held at 20.
            tx->fontSize = std::min(20.0f, size.y * 0.42f);
        }
    if (target) b->onClick.addCall(target, operation);
    return b;
}

} // namespace

void buildOffers(Scene& s, SceneObject* canvas, SceneObject* settingsMenu) {
    const OffersLayout& L = kOffers;
    UiImage* panel = ui::image(s, "coinoffers", canvas, L.coinoffers.pos, L.coinoffers.size, kCanvas.panel);
    panel->color.a = 1.0f;
    SceneObject* m = &panel->object();
    // Replaces the layout position just given, so the panel starts far off the canvas; it is moved
    // away, not switched off.
    m->transform().setLocalPosition({9990, 9990, 0});
    m->addComponent<game::coinoffer>();
    Text* title = ui::text(s, "coinofferstitle", m, {0, 120}, {580, 48}, "Gas", 32);
    title->color = Color::white();
    title->bold = true;
    ui::text(s, "gastext", m, {0, 45}, {580, 80}, "", 24)->color = Color::white();
    offerButton(s, "buygasbutton", m, {-190, -90}, {170, 56}, "Fill up", kCanvas.go, m, "buygas");
    offerButton(s, "coinoffersshop", m, {0, -90}, {170, 56}, "Coin shop", kCanvas.accent, m, "openshop");
    Button* close = offerButton(s, "coinoffersclose", m, {190, -90}, {170, 56}, "Close", kCanvas.back, m, "close");
    close->object().tag = "back";
    // A child of the canvas and not of the panel, so it stays in place while the panel is parked
    // away.
    offerButton(s, "gasbutton", canvas, {-250, 330}, {70, 40}, "Gas", kCanvas.button, m, "open");

    if (!settingsMenu) return;
    const SettingsLayout& S = kSettings;
    // Rows count down from S.top: the expert switch takes row 3, this gift and the link panel row
    // 4, between rows 0 to 2 and 5 to 6 of buildSettingsButtons.
    Button* face = offerButton(s, "facebutton", settingsMenu, {S.leftX, S.top - 4 * S.step}, S.button,
                               "Visit our page: +50 000", kCanvas.coin, nullptr, "");
    face->object().addComponent<game::facebutton>();
    face->onClick.addCall(&face->object(), "buyy");

    // The link panel sits in the settings, where it covers nothing a ride needs; "x" removes it
    // for this visit.
    UiImage* link = ui::image(s, "linkpanel", settingsMenu, {S.rightX, S.top - 4 * S.step}, S.button, kCanvas.card);
    SceneObject* lp = &link->object();
    lp->addComponent<game::offer2>();
    // For a panel of width W this button ends at W/2 - 59 and the "x" starts at W/2 - 52, so a gap
    // of 7 keeps them apart.
    offerButton(s, "linkopen", lp, {-27, 0}, {S.button.x - 64, S.button.y - 8}, "Our web site", kCanvas.accent, lp,
                "buyy");
    offerButton(s, "linkclose", lp, {S.button.x / 2 - 28, 0}, {48, S.button.y - 8}, "x", kCanvas.back, lp, "deletee");

    Toggle* expert = ui::toggle(s, "Toggle", settingsMenu, {S.leftX, S.top - 3 * S.step}, L.expert.size,
                                "Expert mode (manual gears)");
    if (Transform* t = expert->object().transform().find("Label"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->fontSize = 18;
        }
    auto* e = expert->object().addComponent<game::expertmodee>();
    e->ready = 1;
    expert->onValueChanged.addCall(&expert->object(), "click");
}

} // namespace content::garage
