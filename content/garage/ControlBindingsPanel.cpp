/*
 * Builds the table where each action's key and gamepad button are shown and rebound, one page per
 * group of actions, with the display settings under it. The work is done by
 * game::ControlBindingsPanel on the panel object: the builder hands it the texts it has to
 * rewrite, and the buttons call its methods by name. Those names are plain strings, so the
 * compiler does not check them. Positions come from kControls.
 */
#include "content/garage/ControlBindingsPanel.hpp"

#include <string>
#include <vector>

#include "content/garage/ControlsLayout.hpp"
#include "engine/input/Bindings.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/ControlBindingsPanel.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/settings/TouchButtons.hpp"

namespace content::garage {

using namespace engine;

namespace {

// The menu state that opens and closes the panel (see showoptions2).
constexpr int kControlsState = 2010;

// ui::button keeps its caption in a child called "Text". The result is null when that child or its
// Text is not there.
Text* labelOf(Button* b) {
    if (Transform* t = b->object().transform().find("Text")) return t->object().getComponent<Text>();
    return nullptr;
}

Button* panelButton(Scene& s, const std::string& name, SceneObject* parent, const Place& p, const std::string& text,
                    Color color, float font = 20) {
    Button* b = ui::button(s, name, parent, p.pos, p.size, text, color);
    if (Text* t = labelOf(b)) {
        t->color = Color::white();
        t->bold = true;
        t->fontSize = font;
    }
    return b;
}

// The click calls a method on the button's own object, where showoptions2 holds the state number.
// The opener and the Back button differ only in the method named.
Button* stateButton(Scene& s, const std::string& name, SceneObject* parent, const Place& p, const std::string& text,
                    bool close, Color color) {
    Button* b = panelButton(s, name, parent, p, text, color, 22);
    b->object().addComponent<game::showoptions2>()->shownumber = kControlsState;
    b->onClick.addCall(&b->object(), close ? "hideoptions" : "showopti");
    return b;
}

} // namespace

void buildControlsPanel(Scene& s, SceneObject* canvas) {
    const CanvasLayout& G = kCanvas;
    const ControlsLayout& L = kControls;
    UiImage* back = ui::image(s, "controlsmenu", canvas, L.panel.pos, L.panel.size, G.panel);
    SceneObject* m = &back->object();
    auto* panel = m->addComponent<game::ControlBindingsPanel>();
    Text* title =
        ui::text(s, "controlsmenutitle", m, L.title.pos, L.title.size, "Controls", 32, TextAnchor::MiddleCenter);
    title->bold = true;
    panel->title.reset(title);
    Button* page = panelButton(s, "controlspagebutton", m, L.page, "-", G.button);
    page->onClick.addCall(m, "nextpage");
    panel->pageText.reset(labelOf(page));
    // The phone's on-screen buttons: auto (in at a click or touch on the ride), on or off.
    Button* touch = panelButton(s, "touchbuttonsbutton", m, L.touch,
                                game::TouchButtons::label(game::TouchButtons::kAuto), G.button, 16);
    // This click goes to the component on the button itself, not to the panel as the page button's
    // does.
    touch->object().addComponent<game::TouchButtons>();
    touch->onClick.addCall(&touch->object(), "change");

    // One page a group; the panel shows one of them at a time.
    for (int g = 0; g < game::ControlBindingsPanel::kPageCount; ++g) {
        const std::vector<Action> actions = actionsOf(game::ControlBindingsPanel::kPages[g]);
        // The holder is as large as the panel and centred in it, so positions from kControls hold
        // on each page unchanged.
        UiRect* holder = ui::element(s, "controlspage" + std::to_string(g), m, {0, 0}, L.panel.size);
        SceneObject* p = &holder->object();
        panel->pages[g] = p;
        // Rounded up, so an odd count leaves the spare row in the left column: 9 actions give 5
        // rows, 0 to 4 on the left and 5 to 8 on the right. Action 7 then lands in the right
        // column's third row, at y 172 - 2 * 44 = 84. With no actions, rows is 0, but the loop
        // that divides by it does not run.
        const int rows = (static_cast<int>(actions.size()) + 1) / 2;
        for (int col = 0; col < 2; ++col) {
            float x = L.columnX[col];
            for (auto [place, text] : {std::pair{L.label, "Action"}, {L.key, "Key"}, {L.pad, "Gamepad"}}) {
                Text* h = ui::text(s, "controlsheader" + std::to_string(g) + std::to_string(col) + text, p,
                                   {x + place.pos.x, L.headerY}, place.size, text, 20, TextAnchor::MiddleCenter);
                h->color = G.coin;
                h->bold = true;
            }
        }
        for (int row = 0; row < static_cast<int>(actions.size()); ++row) {
            Action a = actions[row];
            const int i = static_cast<int>(a);
            std::string id(actionId(a));
            float x = L.columnX[row / rows], y = L.firstRowY - L.rowStep * (row % rows);
            std::string name(actionLabel(a));
            // Makes the first letter a capital by its distance from 'a', which needs a label that
            // is not empty and starts with a small letter from a to z.
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            ui::text(s, "controlslabel" + id, p, {x + L.label.pos.x, y}, L.label.size, name, 22,
                     TextAnchor::MiddleLeft);
            // Labels start as "-"; the panel writes the bound names in at its start.
            Button* key = panelButton(s, "controlskey" + id, p, {{x + L.key.pos.x, y}, L.key.size}, "-", G.button);
            // The action's enum value, not its row, goes with the call and indexes its text, so
            // moving an action to another row or page changes neither.
            key->onClick.addCall(m, "capturekey", i);
            panel->keyTexts[i].reset(labelOf(key));
            Button* pad = panelButton(s, "controlspad" + id, p, {{x + L.pad.pos.x, y}, L.pad.size}, "-", G.button);
            pad->onClick.addCall(m, "capturepad", i);
            panel->padTexts[i].reset(labelOf(pad));
        }
    }
    panel->notice.reset(
        ui::text(s, "controlsnotice", m, L.notice.pos, L.notice.size, "", 22, TextAnchor::MiddleCenter));

    Button* palette = panelButton(s, "palettebutton", m, L.palette, "-", G.button);
    palette->onClick.addCall(m, "togglepalette");
    panel->paletteText.reset(labelOf(palette));
    Button* scale = panelButton(s, "textscalebutton", m, L.textScale, "-", G.button);
    scale->onClick.addCall(m, "nexttextscale");
    panel->textScaleText.reset(labelOf(scale));
    Button* reset = panelButton(s, "resetcontrolsbutton", m, L.reset, "Reset to defaults", G.danger);
    reset->onClick.addCall(m, "resetcontrols");
    stateButton(s, "controlsmenuback", m, L.back, "Back", true, G.back)->object().tag = "back";
    m->transform().setLocalPosition(game::garageui::kH0);

    // The settings dialog has to be built before this call, or the panel gets no opener;
    // buildGarageCanvas keeps that order.
    if (SceneObject* settings = s.findAny("settingsmenu"))
        stateButton(s, "controlsbutton", settings, L.opener, "Controls and display", false, G.button);
}

} // namespace content::garage
