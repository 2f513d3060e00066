// The helmet chosen in the rider menu, worn by the rider in the ride.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;
using namespace engine;

namespace {

// Snapshot of one head, copied out at the moment of the call, so it doesn't follow later clicks; a
// test takes a new one after each change. The strings stay blank when no material name matches.
struct Worn {
    bool child[4];
    std::string shell, visor; // the head's helmet materials, by name
};

// A missing bike or head is reported as a failed expectation and gives back the zeroed snapshot,
// so the caller's own checks still run without touching a null head.
Worn wornBy(SceneObject* bike) {
    Worn w{};
    Transform* head = bike ? bike->transform().findInDescendants(" Head") : nullptr;
    EXPECT_NE(head, nullptr);
    if (!head) return w;
    // A head with fewer than four children leaves the rest of the flags false, the same as a
    // hidden child.
    for (int i = 0; i < 4 && i < head->childCount(); ++i) w.child[i] = head->getChild(i)->object().activeSelf();
    for (auto* r : head->object().getComponentsInChildren<MeshRenderer>(true))
        for (const MaterialPtr& m : r->sharedMaterials) {
            // rfind with position 0 can match just at the start, so this is a prefix test:
            // "helmetshell5" passes. With several matches the last one read wins.
            if (m && m->name.rfind("helmetshell", 0) == 0) w.shell = m->name;
            if (m && m->name.rfind("helmetvisor", 0) == 0) w.visor = m->name;
        }
    return w;
}

// The helmet has to be in the store before this call, by click or by setInt, because the ride's
// bike dresses its rider from there.
Worn ride(Garage& g) {
    g.runtime->scenes().loadScene(1);
    g.frames(75); // the bike dresses its rider a second after it starts
    return wornBy(g.scene().find("mopo"));
}

// The child index is the helmet number plus one: helmet 0 is child 1 and helmet 5 is child 6.
Color tintOf(Garage& g, int child) {
    return g.find("drivermenu")->transform().getChild(child)->object().getComponent<UiImage>()->color;
}

} // namespace

TEST(Helmets, HelmetFivePutsOnTheFullFaceInItsOwnColours) {
    Garage g;
    g.click("customisebutton");
    g.click("openhelmetmenu");
    ASSERT_TRUE(g.open("drivermenu"));
    EXPECT_EQ(tintOf(g, 1), Color::rgb8(255, 214, 40)) << "the stored helmet 0 is marked";
    g.click("helmetbutton5");
    EXPECT_EQ(g.prefs().getInt("helmet"), 5);
    EXPECT_EQ(tintOf(g, 6), Color::rgb8(255, 214, 40));
    // The mark has to move, not spread: the earlier choice falls back to grey.
    EXPECT_EQ(tintOf(g, 1), Color::rgb8(128, 128, 128));
    Worn w = ride(g);
    EXPECT_FALSE(w.child[0]);
    EXPECT_TRUE(w.child[2]);
    EXPECT_FALSE(w.child[1]);
    EXPECT_FALSE(w.child[3]);
    EXPECT_EQ(w.shell, "helmetshell5");
    EXPECT_EQ(w.visor, "helmetvisor5");
}

TEST(Helmets, HelmetZeroLeavesTheHeadAndWearsEntryZero) {
    Garage g;
    Worn w = ride(g);
    EXPECT_TRUE(w.child[0]);
    EXPECT_FALSE(w.child[1] || w.child[2] || w.child[3]);
    EXPECT_EQ(w.shell, "helmetshell0");
    EXPECT_EQ(w.visor, "helmetvisor0");
}

TEST(Helmets, AHelmetNumberWithoutMaterialsChangesNothing) {
    Garage g;
    g.prefs().setInt("helmet", 42);
    Worn w = ride(g);
    EXPECT_TRUE(w.child[0]);
    EXPECT_EQ(w.shell, "");
}

// No scene is loaded between a click and its check, so the choice has to reach the rider on show
// at once.
TEST(Helmets, TheRiderOnTheTurntableWearsTheHelmetAsItIsChosen) {
    Garage g;
    Transform* rider = g.find("mopo33")->transform().findInDescendants("showrider");
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->object().activeInHierarchy()) << "the rider sits on the bike on show";
    EXPECT_EQ(wornBy(g.find("mopo33")).shell, "helmetshell0");
    g.click("customisebutton");
    g.click("openhelmetmenu");
    g.click("helmetbutton5");
    Worn five = wornBy(g.find("mopo33"));
    EXPECT_FALSE(five.child[0]);
    EXPECT_TRUE(five.child[2]);
    EXPECT_EQ(five.shell, "helmetshell5");
    // Back to the plain helmet: the full face comes off again.
    g.click("helmetbutton0");
    Worn zero = wornBy(g.find("mopo33"));
    EXPECT_TRUE(zero.child[0]);
    EXPECT_FALSE(zero.child[1] || zero.child[2] || zero.child[3]);
    EXPECT_EQ(zero.shell, "helmetshell0");
    // The next bike on the turntable wears it too, and nothing of the rider fell off meanwhile.
    g.prefs().setInt("helmet", 7);
    // Writing the store directly skips the menu's own dressing, so helmet 7 can show only if the
    // change of bike reads the store.
    g.click("nextbike");
    g.frames(30);
    Worn seven = wornBy(g.find("mopo33"));
    EXPECT_TRUE(seven.child[3]);
    EXPECT_NEAR(g.find("mopo33")->transform().findInDescendants("showrider")->position().y,
                g.find("renderplace")->transform().position().y + 0.9f, 0.6f);
}
