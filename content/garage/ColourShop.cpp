// The older priced colour picker, "colorshop": eleven colours (and "none") for the body, the rims
// and the chassis, the dearer four behind a lock until they are unlocked, the sum of the chosen
// colours' prices and the button that buys them.
#include <string>

#include "content/garage/CanvasParts.hpp"
#include "content/garage/GarageParts.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Build.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/savepaint.hpp"
#include "game/garage/showoptions2.hpp"

namespace content::garage {

using namespace engine;

namespace {

const Color kColours[11] = {
    Color::rgb8(220, 40, 40),   Color::rgb8(40, 110, 220), Color::rgb8(40, 170, 70),  Color::rgb8(245, 210, 40),
    Color::rgb8(240, 240, 240), Color::rgb8(25, 25, 28),   Color::rgb8(245, 130, 20), Color::rgb8(150, 60, 200),
    Color::rgb8(30, 200, 200),  Color::rgb8(255, 90, 170), Color::rgb8(200, 170, 90),
};

} // namespace

SceneObject* buildColourShop(Scene& s, SceneObject* canvas) {
    SceneObject* colours = s.createObject("paintcolors");
    auto* pc = colours->addComponent<game::paintcolors>();
    for (int k = 0; k < 11; ++k) pc->rimcolors.push_back(makeMaterial("rimcolor" + std::to_string(k + 1), kColours[k]));

    UiImage* img = ui::image(s, "colorshop", canvas, kCanvas.partsmenu.pos, kCanvas.partsmenu.size, kCanvas.panel);
    img->color.a = 1.0f;
    SceneObject* m = &img->object();
    m->transform().setLocalPosition(game::garageui::kH);
    label(s, "colorshoptitle", m, {0, 272}, {310, 44}, "Colour sets", 30)->bold = true;

    struct Group {
        const char* name;
        const char* text;
        int isrim;
    };
    float top = 215;
    for (const Group& g : {Group{"body", "Body", 0}, Group{"rims", "Rims", 1}, Group{"chassis", "Chassis", 2}}) {
        label(s, std::string("colorshop") + g.name, m, {0, top}, {300, 26}, g.text, 20);
        // Colours 1 to 6, then 7 to 11 and "none" (12: no change).
        for (int k = 1; k <= 12; ++k) {
            const int col = (k - 1) % 6, row = (k - 1) / 6;
            const Vector2 at{-125.0f + 50 * col, top - 36 - 40.0f * row};
            Button* b = button(s, std::string(g.name) + "colour" + std::to_string(k), m, at, {44, 34},
                               k == 12 ? "-" : "", k == 12 ? kCanvas.button : kColours[k - 1], 20);
            auto* sp = b->object().addComponent<game::selectpaint>();
            sp->isrim = g.isrim;
            sp->colornumber = k;
            b->onClick.addCall(&b->object(), "select");
        }
        // The dearer four (8 to 11) stay behind the lock until the colours are unlocked.
        UiImage* lock =
            ui::image(s, std::string(g.name) + "lock", m, {0, top - 76}, {194, 38}, Color(0.05f, 0.05f, 0.07f, 0.9f));
        Button* unlock = lock->object().addComponent<Button>();
        unlock->targetGraphic = lock;
        label(s, "locktext", &lock->object(), {0, 0}, {190, 36}, "Unlock: 20 000", 16)->bold = true;
        lock->object().addComponent<game::lockedcolor>();
        unlock->onClick.addCall(&lock->object(), "buymee");
        top -= 130;
    }
    // Child 1 of the buy button is the price of what is chosen.
    Button* buy = button(s, "oldpaintbuy", m, {-75, -200}, {130, 56}, " ", kCanvas.go, 20);
    Text* price = label(s, "price", &buy->object(), {0, -14}, {130, 22}, "0", 17);
    price->color = kCanvas.coin;
    price->bold = true;
    label(s, "buylabel", &buy->object(), {0, 12}, {130, 24}, "Buy", 20)->bold = true;
    buy->object().addComponent<game::savepaint>();
    buy->onClick.addCall(&buy->object(), "savepainttomopo");
    Button* back = button(s, "colorshopback", m, {75, -200}, {130, 56}, "Back", kCanvas.back, 20);
    back->object().addComponent<game::showoptions2>()->shownumber = game::showoptions2::kColourShop;
    back->onClick.addCall(&back->object(), "hideoptions");
    back->object().tag = "back";
    label(s, "colorshophelp", m, {0, -262}, {310, 40}, "Priced by the bike's class.\nThe dearer four unlock once.", 15);
    return m;
}

} // namespace content::garage
