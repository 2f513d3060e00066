/*
 * Mixes, previews and stores the paint of the bike on show, one area at a time. An area button
 * sets partnumber, and the slider and paint handlers then act on that area's three floats, its
 * material and its store keys. loadmopedcolors has to run for a bike first: it binds the bike's
 * materials, fills the floats from the store or the stock colours, and starts a short routine that
 * lays the special paints over them. Slider changes and paint picks are stored at once, while
 * savecolor writes four areas again, records the bike and paint numbers and moves the menu.
 */
#include "game/garage/sliderpaintchange.hpp"

#include "engine/scene/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/progress/FirstRunSetup.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;

namespace {

// Calls back after loadmopedcolors has finished, so the special paints go on over the mixed
// colours and not under them.
Routine lataavaritRoutine(sliderpaintchange* self) {
    co_await WaitSeconds{0.1f};
    self->lataavarit();
}

// Gives 0 when the object or its Slider is missing, so that channel is mixed as 0.
float sliderValue(Scene& s, const char* name) {
    SceneObject* o = s.findAny(name);
    Slider* sl = o ? o->getComponent<Slider>() : nullptr;
    return sl ? sl->value() : 0.0f;
}

// Sets the value without the change notice. Showing a newly chosen area's colour is no edit by the
// player, and updatecolor would clear that area's special paint.
void setSlider(Scene& s, const char* name, float v) {
    SceneObject* o = s.findAny(name);
    if (Slider* sl = o ? o->getComponent<Slider>() : nullptr) sl->setValueWithoutNotify(v);
}

const char* const kAreaButtons[] = {"selectchassispaint", "selectvanne1paint", "selectvanne2paint", "selectseatpaint"};

} // namespace

// The name text is written only when the set-up returns true; otherwise it stays as it was.
void sliderpaintchange::start() {
    std::string name;
    if (runFirstRunSetup(prefs(), &name)) garageui::setText(scene(), "nametext", name);
}

// Points at the first of an area's three floats, which callers index 0 to 2. The three must stay
// declared next to each other in that order, with nothing put between them in the class. An
// unknown area gives nullptr.
float* sliderpaintchange::stored(int area) {
    switch (area) {
    case paint::Chassis: return &storedchassis1;
    case paint::FrontRim: return &storedrim11;
    case paint::RearRim: return &storedrim21;
    case paint::Body: return &storedbody1;
    case paint::Seat: return &storedseat1;
    case paint::Cage: return &storedcage1;
    default: return nullptr;
    }
}

// Greys first and whitens last, so a name passed in both places ends up white. A null white leaves
// the whole list grey, as isbody and iscage want it. Names without an image are skipped.
void sliderpaintchange::tint(const char* white, std::initializer_list<const char*> grey) {
    auto set = [&](const char* name, Color c) {
        SceneObject* o = scene().findAny(name);
        if (auto* img = o ? o->getComponent<UiImage>() : nullptr) img->color = c;
    };
    for (const char* g : grey) set(g, Color::rgb8(128, 128, 128));
    if (white) set(white, Color::white());
}

// Switches the menu's first two children against each other: child 1 is active for the body and
// child 0 for the other areas. With fewer than two children nothing is switched.
void sliderpaintchange::showBodyPanel(bool body) {
    SceneObject* menu = scene().findAny("paintmenu");
    if (!menu || menu->transform().childCount() < 2) return;
    menu->transform().getChild(0)->object().setActive(!body);
    menu->transform().getChild(1)->object().setActive(body);
}

void sliderpaintchange::cameraChild(bool on) {
    SceneObject* cam = scene().find("Main Camera");
    if (cam && cam->transform().childCount() > 0) cam->transform().getChild(0)->object().setActive(on);
}

void sliderpaintchange::showArea() {
    // The sliders start from the chosen area's colour, so touching one changes only that channel.
    if (const float* v = stored(partnumber)) {
        setSlider(scene(), "Slider1c", v[0]);
        setSlider(scene(), "Slider2c", v[1]);
        setSlider(scene(), "Slider3c", v[2]);
    }
}

// partnumber is set before showArea, which reads it to pick the colour for the sliders. The other
// area handlers keep the same order.
void sliderpaintchange::ischassis() {
    partnumber = paint::Chassis;
    garageui::sound(scene(), "soitabuttonpush");
    tint("selectchassispaint", {"selectvanne1paint"});
    showArea();
}

void sliderpaintchange::isrim1() {
    partnumber = paint::FrontRim;
    garageui::sound(scene(), "soitabuttonpush");
    tint("selectvanne1paint", {"selectchassispaint"});
    showArea();
}

void sliderpaintchange::isrim2() {
    partnumber = paint::RearRim;
    garageui::sound(scene(), "soitabuttonpush");
    tint("selectvanne2paint", {"selectchassispaint", "selectvanne1paint", "selectseatpaint"});
    showBodyPanel(false);
    showArea();
}

void sliderpaintchange::isbody() {
    partnumber = paint::Body;
    garageui::sound(scene(), "soitabuttonpush");
    tint(nullptr, {kAreaButtons[0], kAreaButtons[1], kAreaButtons[2], kAreaButtons[3]});
    showBodyPanel(true);
    showArea();
}

void sliderpaintchange::isseat() {
    partnumber = paint::Seat;
    garageui::sound(scene(), "soitabuttonpush");
    tint("selectseatpaint", {"selectchassispaint", "selectvanne1paint", "selectvanne2paint"});
    showBodyPanel(false);
    showArea();
}

void sliderpaintchange::iscage() {
    partnumber = paint::Cage;
    garageui::sound(scene(), "soitabuttonpush");
    tint(nullptr, {kAreaButtons[0], kAreaButtons[1], kAreaButtons[2], kAreaButtons[3]});
    showBodyPanel(false);
    showArea();
}

// Takes the three sliders as the new mix of the area in partnumber and writes it to three places
// that must agree: the live material, the floats that savecolor reads, and the bike's channel
// keys.
void sliderpaintchange::updatecolor() {
    engine::StoreBatch batch(prefs()); // a colour's channels reach the disk together
    color1 = sliderValue(scene(), "Slider1c");
    color2 = sliderValue(scene(), "Slider2c");
    color3 = sliderValue(scene(), "Slider3c");
    const int a = partnumber;
    float* s = stored(a);
    if (!s) return;
    const MaterialPtr m = areas_.material[static_cast<size_t>(a)];
    if (m) m->color = paint::mixedColor(color1, color2, color3);
    // A mixed colour replaces a special paint on this area, here and when the bike is shown again.
    paint::setAreaMaterial(areas_, a, m);
    // The zero is written only over a stored special paint, so dragging a slider does not write it
    // again at each step.
    if (prefs().getInt(paint::specialKey(a, moponumero)) > 0) prefs().setInt(paint::specialKey(a, moponumero), 0);
    s[0] = color1;
    s[1] = color2;
    s[2] = color3;
    const std::string base = paint::channelKey(a);
    prefs().setFloat(keys::bike(moponumero, base + "1"), color1);
    prefs().setFloat(keys::bike(moponumero, base + "2"), color2);
    prefs().setFloat(keys::bike(moponumero, base + "3"), color3);
}

// Puts the area's own material back, which still carries its mixed or stock colour, and stores 0
// as the special paint. The channel keys are not touched.
void sliderpaintchange::ispaint0() {
    garageui::sound(scene(), "soitaspray");
    specialpaint = 0;
    const int a = partnumber;
    if (a < 0 || a >= paint::kAreas) return;
    paint::setAreaMaterial(areas_, a, areas_.material[static_cast<size_t>(a)]);
    prefs().setInt(paint::specialKey(a, moponumero), 0);
    if (a != paint::Body) cameraChild(true);
}

void sliderpaintchange::ispaint1(int painttii) {
    const int a = partnumber;
    // A paint number without a material is a button wired to nothing: nothing changes.
    if (painttii < 1 || painttii > static_cast<int>(specialpaints.size()) || a < 0 || a >= paint::kAreas) return;
    specialpaint = painttii;
    garageui::sound(scene(), "soitaspray");
    // Paint numbers start at 1 and the list at 0, so paint 3 uses specialpaints[2]. The number 0
    // stands for no special paint, as ispaint0 stores it.
    paint::setAreaMaterial(areas_, a, specialpaints[static_cast<size_t>(painttii - 1)]);
    prefs().setInt(paint::specialKey(a, moponumero), painttii);
}

void sliderpaintchange::savecolor() {
    garageui::sound(scene(), "soitaspray");
    Store& p = prefs();
    // Groups fourteen writes: three channels for each of four areas, then the bike number and its
    // paint number.
    engine::StoreBatch batch(p);
    const int n = moponumero;
    // The seat and cage channels were stored by the sliders themselves.
    for (int a : {paint::Chassis, paint::FrontRim, paint::RearRim, paint::Body}) {
        // No null test is needed, since each of the four areas listed has a case in stored.
        const float* s = stored(a);
        const std::string base = paint::channelKey(a);
        p.setFloat(keys::bike(n, base + "1"), s[0]);
        p.setFloat(keys::bike(n, base + "2"), s[1]);
        p.setFloat(keys::bike(n, base + "3"), s[2]);
    }
    p.setInt("mopo", n);
    p.setInt(keys::suffixed("paintmopo", n), specialpaint);
    garageui::moveLocal(scene(), "paintmenu", garageui::kH);
    cameraChild(false);
}

void sliderpaintchange::bindBike() {
    areas_ = paint::findAreas(scene().find("mopo33"));
    chassismaterial = areas_.material[paint::Chassis];
    vanne1material = areas_.material[paint::FrontRim];
    vanne2material = areas_.material[paint::RearRim];
    bodymaterial = areas_.material[paint::Body];
    seatmaterial = areas_.material[paint::Seat];
    cagematerial = areas_.material[paint::Cage];
}

// The order matters: bindBike supplies the materials the loop works on, the floats must be filled
// before showArea copies one area to the sliders, and the special paints come last.
void sliderpaintchange::loadmopedcolors() {
    // Each bike on show is a fresh instance with its own materials: the stored channels go on
    // them here, where one shared set of materials would simply have kept the last colours.
    bindBike();
    for (int a = 0; a < paint::kAreas; ++a) {
        float* s = stored(a);
        const std::string base = paint::channelKey(a);
        const std::string k1 = keys::bike(moponumero, base + "1");
        if (paint::applyStoredChannels(prefs(), areas_, a, moponumero)) {
            s[0] = prefs().getFloat(k1);
            s[1] = prefs().getFloat(keys::bike(moponumero, base + "2"));
            s[2] = prefs().getFloat(keys::bike(moponumero, base + "3"));
        } else if (const MaterialPtr& m = areas_.material[static_cast<size_t>(a)]) {
            // Unpainted: the stock colour, in channel order, so a save keeps what is shown.
            s[0] = m->color.r;
            // The second channel is blue and the third green: a stock colour of r 0.2, g 0.5, b
            // 0.8 is kept as 0.2, 0.8, 0.5.
            s[1] = m->color.b;
            s[2] = m->color.g;
        }
    }
    showArea();
    startRoutine(lataavaritRoutine(this));
}

// Applies only special paints, as the channels were dealt with in loadmopedcolors. A first chassis
// slot that has lost its renderer means the bound bike is gone, so the areas are found again
// before they are painted.
void sliderpaintchange::lataavarit() {
    // The bike may have changed in the 0.1 s: paint the one on show now.
    if (!areas_.slots[paint::Chassis].empty() && !areas_.slots[paint::Chassis].front().renderer) bindBike();
    for (int a = 0; a < paint::kAreas; ++a) paint::applyStoredSpecial(prefs(), areas_, a, moponumero, specialpaints);
}

const MessageTable* sliderpaintchange::messages() const {
    static const MessageTable t = Messages<sliderpaintchange>()
                                      .on("ischassis", &sliderpaintchange::ischassis)
                                      .on("isrim1", &sliderpaintchange::isrim1)
                                      .on("isrim2", &sliderpaintchange::isrim2)
                                      .on("isbody", &sliderpaintchange::isbody)
                                      .on("isseat", &sliderpaintchange::isseat)
                                      .on("iscage", &sliderpaintchange::iscage)
                                      .on("updatecolor", &sliderpaintchange::updatecolor)
                                      .on("ispaint0", &sliderpaintchange::ispaint0)
                                      .on("ispaint1", &sliderpaintchange::ispaint1)
                                      .on("savecolor", &sliderpaintchange::savecolor)
                                      .on("loadmopedcolors", &sliderpaintchange::loadmopedcolors)
                                      .table;
    return &t;
}

} // namespace game
