// The paint shop in the real garage: what the sliders, the stock finish, the special paints and
// the save button change and store, and the paint the ridden bike then wears.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "game/garage/sliderpaintchange.hpp"
#include "game/progress/BikePaint.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;
using namespace engine;

namespace {

game::sliderpaintchange* shop(Garage& g) {
    SceneObject* o = g.find("savepaintbutton");
    return o ? o->getComponent<game::sliderpaintchange>() : nullptr;
}

void slide(Garage& g, const char* name, float v) {
    SceneObject* o = g.find(name);
    ASSERT_NE(o, nullptr) << name;
    o->getComponent<Slider>()->setValue(v);
}

// Every material the renderers of the bike show in the area's places.
std::vector<MaterialPtr> shown(SceneObject* bike, const game::paint::BikeAreas& areas, int area) {
    std::vector<MaterialPtr> out;
    for (const auto& s : areas.slots[static_cast<size_t>(area)])
        if (MeshRenderer* r = s.renderer.get()) out.push_back(r->sharedMaterials[s.index]);
    (void)bike;
    return out;
}

void expectColor(const Color& c, float r, float gr, float b) {
    EXPECT_NEAR(c.r, r, 1e-4f);
    EXPECT_NEAR(c.g, gr, 1e-4f);
    EXPECT_NEAR(c.b, b, 1e-4f);
}

} // namespace

TEST(PaintShop, FreshBikeZeroRidesInItsStoredRed) {
    Garage g;
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0chassiscolor1"), 1.0f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0rim1color3"), 0.3683f);
    // On the turntable and in the ride: red 1, green 0.3683, blue 0.
    ASSERT_NE(shop(g), nullptr);
    ASSERT_TRUE(shop(g)->chassismaterial);
    expectColor(shop(g)->chassismaterial->color, 1, 0.3683f, 0);
    g.runtime->scenes().loadScene(1);
    g.frames(3);
    SceneObject* bike = g.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    auto areas = game::paint::findAreas(bike);
    for (int a : {game::paint::Chassis, game::paint::FrontRim, game::paint::RearRim}) {
        ASSERT_TRUE(areas.material[static_cast<size_t>(a)]) << a;
        expectColor(areas.material[static_cast<size_t>(a)]->color, 1, 0.3683f, 0);
    }
}

TEST(PaintShop, CageSlidersChangeOnlyTheCageAndStoreItsThreeChannels) {
    Garage g;
    g.click("customisebutton");
    g.click("openpaintmenu");
    ASSERT_TRUE(g.open("paintmenu"));
    g.click("selectcagepaint");
    auto* p = shop(g);
    const Color chassis = p->chassismaterial->color, seat = p->seatmaterial->color, body = p->bodymaterial->color;
    slide(g, "Slider1c", 0.2f);
    slide(g, "Slider2c", 0.6f);
    slide(g, "Slider3c", 0.9f);
    expectColor(p->cagematerial->color, 0.2f, 0.9f, 0.6f);
    expectColor(p->chassismaterial->color, chassis.r, chassis.g, chassis.b);
    expectColor(p->seatmaterial->color, seat.r, seat.g, seat.b);
    expectColor(p->bodymaterial->color, body.r, body.g, body.b);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0cagecolor1"), 0.2f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0cagecolor2"), 0.6f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0cagecolor3"), 0.9f);
    EXPECT_FALSE(g.prefs().hasKey("0chassiscolor1") && g.prefs().getFloat("0chassiscolor1") == 0.2f);
}

TEST(PaintShop, SavingStoresChassisRimsAndBodyButNotSeatOrCage) {
    Garage g;
    g.showBike(3);
    auto* p = shop(g);
    ASSERT_EQ(p->moponumero, 3);
    p->storedchassis1 = 0.5f;
    p->storedrim22 = 0.25f;
    p->storedbody3 = 0.75f;
    p->storedseat1 = 0.4f;
    p->storedcage1 = 0.6f;
    g.prefs().deleteKey("3seatcolor1");
    g.prefs().deleteKey("3cagecolor1");
    p->savecolor();
    EXPECT_FLOAT_EQ(g.prefs().getFloat("3chassiscolor1"), 0.5f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("3rim2color2"), 0.25f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("3bodycolor3"), 0.75f);
    EXPECT_FALSE(g.prefs().hasKey("3seatcolor1"));
    EXPECT_FALSE(g.prefs().hasKey("3cagecolor1"));
    EXPECT_EQ(g.prefs().getInt("mopo"), 3);
    EXPECT_EQ(g.prefs().getInt("paintmopo3"), 0);
    EXPECT_FALSE(g.open("paintmenu"));
}

TEST(PaintShop, SpecialPaintOnTheFrontRimAndTheRearRimKeepsItsOwnKey) {
    Garage g;
    auto* p = shop(g);
    SceneObject* bike = g.find("mopo33");
    auto areas = game::paint::findAreas(bike);
    ASSERT_FALSE(areas.slots[game::paint::FrontRim].empty());
    p->isrim1();
    p->ispaint1(3);
    for (const MaterialPtr& m : shown(bike, areas, game::paint::FrontRim)) EXPECT_EQ(m, p->specialpaints[2]);
    for (const MaterialPtr& m : shown(bike, areas, game::paint::RearRim)) EXPECT_EQ(m, p->vanne2material);
    EXPECT_EQ(g.prefs().getInt("paintmoporim0"), 3);
    EXPECT_EQ(p->specialpaint, 3);
    // Mixing a colour afterwards takes the special paint off, for good.
    g.find("Slider1c")->getComponent<Slider>()->setValue(0.5f);
    for (const MaterialPtr& m : shown(bike, areas, game::paint::FrontRim)) EXPECT_EQ(m, p->vanne1material);
    EXPECT_EQ(g.prefs().getInt("paintmoporim0"), 0);
    p->ispaint1(3);

    // The rear rim of bike 0 must not write bike 10's front-rim key.
    g.prefs().setInt("paintmoporim10", 2);
    p->isrim2();
    p->ispaint1(5);
    EXPECT_EQ(g.prefs().getInt("paintmoporear0"), 5);
    EXPECT_EQ(g.prefs().getInt("paintmoporim10"), 2);

    // The stock finish takes it off again and stores 0.
    p->ispaint0();
    for (const MaterialPtr& m : shown(bike, areas, game::paint::RearRim)) EXPECT_EQ(m, p->vanne2material);
    EXPECT_EQ(g.prefs().getInt("paintmoporear0"), 0);

    // A paint number with no paint behind it changes nothing.
    p->ispaint1(99);
    EXPECT_EQ(g.prefs().getInt("paintmoporear0"), 0);
}

TEST(PaintShop, WhatThePlayerPaintsIsWhatTheRideShows) {
    Garage g;
    g.click("customisebutton");
    g.click("openpaintmenu");
    g.click("selectchassispaint");
    slide(g, "Slider1c", 0.1f);
    slide(g, "Slider2c", 0.8f);
    slide(g, "Slider3c", 0.3f);
    g.click("selectvanne1paint");
    g.click("specialpaint1");
    g.click("savepaintbutton");
    EXPECT_FALSE(g.open("paintmenu"));

    // Back in the garage the turntable shows it again, the special paint after 0.1 s.
    g.reload();
    g.frames(12);
    auto* p = shop(g);
    expectColor(p->chassismaterial->color, 0.1f, 0.3f, 0.8f);

    g.runtime->scenes().loadScene(1);
    g.frames(3);
    SceneObject* bike = g.scene().find("mopo");
    ASSERT_NE(bike, nullptr);
    auto areas = game::paint::findAreas(bike);
    expectColor(areas.material[game::paint::Chassis]->color, 0.1f, 0.3f, 0.8f);
    // The front rims wear the special paint in every place; the rear rims keep their colour.
    EXPECT_TRUE(areas.slots[game::paint::FrontRim].empty()) << "a front rim still shows its own material";
    int special = 0;
    for (auto* r : bike->getComponentsInChildren<MeshRenderer>(true))
        for (const MaterialPtr& m : r->sharedMaterials) special += m && m->name == "specialpaint1";
    EXPECT_GT(special, 0);
    EXPECT_FALSE(areas.slots[game::paint::RearRim].empty());
}
