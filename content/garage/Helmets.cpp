/*
 * Turns one table of helmet names and colours into materials for a scene and into the buttons of
 * the rider menu. The table index ties everything together: it picks the same helmet in the shell
 * list, in the visor list and in the number a button sends on a click. The menu and a ride each
 * get their own savehelmet component, filled with both lists. In the menu the buttons call
 * "selecthelmet" on it; for a ride it is added without any buttons.
 */
#include "content/garage/Helmets.hpp"

#include <string>

#include "content/garage/GarageParts.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/savehelmet.hpp"
#include "game/garage/showoptions2.hpp"

namespace content {

using namespace engine;

namespace {

// One row of kHelmets. That array's length is fixed by kHelmetCount, so a row too many fails to
// compile, but a missing row compiles and leaves a null name for the menu to use. Change the count
// and the rows together.
struct HelmetLook {
    const char* name;
    Color shell, visor;
};

// Helmets 1-3 are open faces, 4-6 full faces, 7 and 8 motocross (the head's three shapes).
const HelmetLook kHelmets[kHelmetCount] = {
    {"Classic", Color::rgb8(200, 40, 35), Color(0.35f, 0.45f, 0.55f, 1)},
    {"Sky", Color::rgb8(70, 150, 230), Color::rgb8(40, 40, 48)},
    {"Lemon", Color::rgb8(245, 215, 40), Color::rgb8(40, 40, 48)},
    {"Mint", Color::rgb8(90, 215, 160), Color::rgb8(30, 60, 70)},
    {"Stealth", Color::rgb8(32, 32, 36), Color::rgb8(200, 120, 30)},
    {"Snow", Color::rgb8(235, 238, 242), Color::rgb8(30, 90, 200)},
    {"Flame", Color::rgb8(240, 110, 20), Color::rgb8(20, 20, 20)},
    {"Grape", Color::rgb8(130, 60, 190), Color::rgb8(240, 240, 240)},
    {"Forest", Color::rgb8(40, 110, 50), Color::rgb8(230, 200, 60)},
};

} // namespace

// Names run from "helmetshell0" to "helmetshell8", counting from zero like the table index.
std::vector<MaterialPtr> helmetShells() {
    std::vector<MaterialPtr> out;
    for (int h = 0; h < kHelmetCount; ++h)
        out.push_back(makeMaterial("helmetshell" + std::to_string(h), kHelmets[h].shell));
    return out;
}

std::vector<MaterialPtr> helmetVisors() {
    std::vector<MaterialPtr> out;
    for (int h = 0; h < kHelmetCount; ++h)
        out.push_back(makeMaterial("helmetvisor" + std::to_string(h), kHelmets[h].visor));
    return out;
}

// The object stands at the scene's root and has the same name as the one inside the rider menu, so
// a scene that used both builders would hold two objects called "savehelmetbutton".
void addRaceHelmet(Scene& s) {
    auto* h = s.createObject("savehelmetbutton")->addComponent<game::savehelmet>();
    h->helmets = helmetShells();
    h->visors = helmetVisors();
}

namespace garage {

SceneObject* buildRiderMenu(Scene& s, SceneObject* canvas) {
    const RiderLayout& L = kRider;
    UiImage* img = ui::image(s, "drivermenu", canvas, L.panel.pos, L.panel.size, kCanvas.panel);
    img->color.a = 1.0f;
    SceneObject* m = &img->object();
    // Replaces the position just taken from the layout. The children are placed relative to this
    // panel, so they keep their arrangement wherever it stands.
    m->transform().setLocalPosition(game::garageui::kH0);
    // Child 0 is the title; the helmet buttons are children 1 to 9.
    Text* title =
        ui::text(s, "drivermenutitle", m, {0, L.panel.size.y / 2 - 34}, {L.panel.size.x - 20, 48}, "Helmet", 32);
    title->color = Color::white();
    title->bold = true;

    // Stays null until all the buttons exist: creating the object here would make it an earlier
    // child and shift the helmet buttons from places 1 to 9. The buttons are collected in the
    // vector so that their clicks can be wired once it is there.
    SceneObject* keeper = nullptr;
    std::vector<Button*> buttons;
    for (int h = 0; h < kHelmetCount; ++h) {
        // Three to a row, centred on x = 0. Helmet 5 gives column 5 % 3 - 1 = 1 and row 5 / 3 = 1,
        // so it sits at (L.column, L.top - L.step).
        Vector2 at{(h % 3 - 1) * L.column, L.top - (h / 3) * L.step};
        Button* b =
            ui::button(s, "helmetbutton" + std::to_string(h), m, at, L.helmetButton, "", Color::rgb8(128, 128, 128));
        // The helmet's own colours on the button: the shell with a band of visor.
        UiImage* shell = ui::image(s, "shell", &b->object(), {0, 4}, {62, 62}, kHelmets[h].shell);
        // The picture lies over the button, so it must not take the pointer; otherwise a click on
        // the helmet would land on the image. The visor band is treated the same way.
        shell->raycastTarget = false;
        ui::image(s, "visor", &shell->object(), {0, 4}, {50, 14}, kHelmets[h].visor)->raycastTarget = false;
        Text* t = ui::text(s, "name", &b->object(), {0, -36}, {88, 18}, kHelmets[h].name, 14);
        t->color = Color::white();
        buttons.push_back(b);
    }
    Button* back = ui::button(s, "drivermenuback", m, {0, -250}, {150, 50}, "Back", kCanvas.back);
    back->object().addComponent<game::showoptions2>()->shownumber = 33;
    back->onClick.addCall(&back->object(), "hideoptions");
    back->object().tag = "back";
    if (Transform* t = back->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->bold = true;
        }
    ui::text(s, "drivermenutext", m, {0, -185}, {300, 40}, "Worn in every ride.", 18)->color = Color::white();

    keeper = s.createObject("savehelmetbutton", m);
    auto* keep = keeper->addComponent<game::savehelmet>();
    keep->helmets = helmetShells();
    keep->visors = helmetVisors();
    // The first loop pushed one button per helmet in table order, so button h sends h, from 0 to
    // 8, which is also the index into the two lists given to the component above.
    for (int h = 0; h < kHelmetCount; ++h)
        buttons[static_cast<size_t>(h)]->onClick.addCall(keeper, "selecthelmet", Value(h));
    return m;
}

} // namespace garage

} // namespace content
