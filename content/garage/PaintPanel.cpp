// The paint shop panel: the area buttons, the three colour sliders (child 0 of "paintmenu") and
// the body's note (child 1), the stock finish, the special paints and the save button.
#include <string>

#include "content/garage/GarageParts.hpp"
#include "content/garage/PaintShop.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/garage/sliderpaintchange.hpp"

namespace content {

// Built on the first call and then shared by reference. Its length decides both how many materials
// and how many swatch buttons are made, so a seventh entry would add one of each and start a third
// row of swatches. Keep the order, because paint numbers are positions in this list.
const std::vector<SpecialPaint>& specialPaintTable() {
    static const std::vector<SpecialPaint> t = {
        {"Gold", engine::Color::rgb8(212, 170, 40)},  {"Chrome", engine::Color::rgb8(220, 225, 232)},
        {"Carbon", engine::Color::rgb8(28, 30, 34)},  {"Lime", engine::Color::rgb8(120, 235, 40)},
        {"Candy", engine::Color::rgb8(150, 30, 170)}, {"Ice", engine::Color::rgb8(120, 210, 250)},
    };
    return t;
}

// Counting starts at 1 to agree with the paint numbers: Gold is index 0 but "specialpaint1", and
// Ice is index 5 but "specialpaint6".
std::vector<engine::MaterialPtr> specialPaints() {
    std::vector<engine::MaterialPtr> out;
    int n = 1;
    for (const SpecialPaint& p : specialPaintTable())
        out.push_back(engine::makeMaterial("specialpaint" + std::to_string(n++), p.color));
    return out;
}

} // namespace content

namespace content::garage {

using namespace engine;

namespace {

// Creates a button, sizes its text to 45% of the height with a cap of 20, and wires the click to
// the target. A height of 40 gives 18. The argument may be left out for operations that need none.
// The text colour is not set here, so a caller that wants another one must set it afterwards.
Button* paintButton(Scene& s, std::string name, SceneObject* parent, Vector2 pos, Vector2 size, std::string text,
                    Color color, SceneObject* target, const char* operation, Value arg = {}) {
    Button* b = ui::button(s, std::move(name), parent, pos, size, std::move(text), color);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->fontSize = std::min(20.0f, size.y * 0.45f);
            tx->bold = true;
        }
    b->onClick.addCall(target, operation, std::move(arg));
    return b;
}

} // namespace

// Everything that changes paint goes through one sliderpaintchange component on the save button:
// areas, sliders, stock finish, swatches and saving all call it by method name. Only the Back
// button has a different receiver, itself. The returned object is the panel.
SceneObject* buildPaintMenu(Scene& s, SceneObject* canvas) {
    const PaintLayout& L = kPaint;
    UiImage* img = ui::image(s, "paintmenu", canvas, L.panel.pos, L.panel.size, kCanvas.panel);
    // Opaque: it opens over the customise menu, whose buttons would show through.
    img->color.a = 1.0f;
    SceneObject* m = &img->object();
    m->transform().setLocalPosition(game::garageui::kH0);

    // Children 0 and 1 first: the area buttons switch between them.
    SceneObject* mixer = &ui::element(s, "paintsliders", m, L.mixer.pos, L.mixer.size)->object();
    // Takes the same rectangle as the sliders, so just one of the two should be active at a time.
    SceneObject* bodyNote = &ui::element(s, "paintbody", m, L.mixer.pos, L.mixer.size)->object();
    Text* note = ui::text(s, "paintbodytext", bodyNote, {0, 0}, L.mixer.size,
                          "The body takes the stock finish\nor a special paint.", 20);
    note->color = Color::white();
    // The sliders are the ones shown at first, which agrees with the Chassis button starting out
    // white while the other areas are grey.
    bodyNote->setActive(false);

    Text* title = ui::text(s, "paintmenutitle", m, {0, L.titleY}, {L.panel.size.x - 20, 48}, "Paint", 32);
    title->color = Color::white();
    title->bold = true;

    // The save button carries the paint shop, so it is made before the buttons that call it.
    Button* save = ui::button(s, "savepaintbutton", m, L.save.pos, L.save.size, "Save", kCanvas.go);
    SceneObject* shop = &save->object();
    auto* p = shop->addComponent<game::sliderpaintchange>();
    // Uses the order of the table, as the swatches below do; paint number n has to mean the same
    // entry in both.
    p->specialpaints = specialPaints();
    save->onClick.addCall(shop, "savecolor");

    struct AreaButton {
        const char* name;
        const char* text;
        const char* operation;
    };
    // The third string of each row is a method name on the paint component, so a misspelling is
    // not caught by the compiler. The loop below has its own bound of 6, which must change with
    // the number of rows.
    const AreaButton areas[] = {
        {"selectchassispaint", "Chassis", "ischassis"}, {"selectvanne1paint", "Front rim", "isrim1"},
        {"selectvanne2paint", "Rear rim", "isrim2"},    {"selectbodypaint", "Body", "isbody"},
        {"selectseatpaint", "Seat", "isseat"},          {"selectcagepaint", "Frame", "iscage"}};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: Seat, at i = 4, gets column 4 % 3 - 1 = 0 and row 1, so it
        // stands in the middle of the lower row.
        Vector2 at{(i % 3 - 1) * L.areaColumn, L.areaTop - (i / 3) * L.areaStep};
        paintButton(s, areas[i].name, m, at, L.areaButton, areas[i].text,
                    i == 0 ? Color::white() : Color::rgb8(128, 128, 128), shop, areas[i].operation);
    }

    // Channel 1 is red, channel 2 blue and channel 3 green.
    const std::pair<const char*, const char*> sliders[] = {
        {"Slider1c", "Red"}, {"Slider2c", "Blue"}, {"Slider3c", "Green"}};
    for (int i = 0; i < 3; ++i) {
        float y = L.sliderTop - i * L.sliderStep;
        Text* t = ui::text(s, std::string(sliders[i].first) + "label", mixer, {L.sliderLabelX, y}, {80, 30},
                           sliders[i].second, 20, TextAnchor::MiddleLeft);
        t->color = Color::white();
        // The slider is created at 0 before its listener is added, so setting that first value
        // cannot reach updatecolor.
        Slider* sl = ui::slider(s, sliders[i].first, mixer, {L.sliderX, y}, L.slider, 0, 1, 0);
        // All three sliders call the same operation, and the call does not name the channel that
        // moved.
        sl->onValueChanged.addCall(shop, "updatecolor");
    }

    paintButton(s, "stockpaintbutton", m, L.stock.pos, L.stock.size, "Stock finish", kCanvas.button, shop, "ispaint0");
    const auto& table = specialPaintTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        Vector2 at{(i % 3 - 1) * L.swatchColumn, L.swatchTop - (i / 3) * L.swatchStep};
        // Picks readable lettering from red plus green alone, ignoring blue. Gold gives (212 +
        // 170) / 255, about 1.5, and gets black text; Candy gives (150 + 30) / 255, about 0.7, and
        // gets white.
        Color text = table[static_cast<size_t>(i)].color.r + table[static_cast<size_t>(i)].color.g > 1.0f
                         ? Color::black()
                         : Color::white();
        // Sends the paint number, which is one more than the loop index: the first swatch sends 1.
        Button* b =
            paintButton(s, "specialpaint" + std::to_string(i + 1), m, at, L.swatch, table[static_cast<size_t>(i)].name,
                        table[static_cast<size_t>(i)].color, shop, "ispaint1", Value(i + 1));
        // Done after the helper returns, because its colour parameter is for the button's
        // background and not for the lettering.
        if (Transform* tr = b->object().transform().find("Text"))
            if (auto* tx = tr->object().getComponent<Text>()) tx->color = text;
    }

    Button* back = ui::button(s, "paintmenuback", m, L.back.pos, L.back.size, "Back", kCanvas.back);
    back->object().addComponent<game::showoptions2>()->shownumber = 3;
    // The button carries its own showoptions2 and calls itself, so the number set above belongs to
    // this button alone.
    back->onClick.addCall(&back->object(), "hideoptions");
    back->object().tag = "back";
    return m;
}

} // namespace content::garage
