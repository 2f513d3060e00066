// The helmet chosen in the rider menu, worn by the rider in the ride.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;
using namespace engine;

namespace {

struct Worn {
    bool child[4];
    std::string shell, visor; // the head's helmet materials, by name
};

Worn ride(Garage& g) {
    g.runtime->scenes().loadScene(1);
    g.frames(75); // the bike dresses its rider a second after it starts
    Worn w{};
    SceneObject* bike = g.scene().find("mopo");
    Transform* head = bike ? bike->transform().findInDescendants(" Head") : nullptr;
    EXPECT_NE(head, nullptr);
    if (!head) return w;
    for (int i = 0; i < 4 && i < head->childCount(); ++i) w.child[i] = head->getChild(i)->object().activeSelf();
    for (auto* r : head->object().getComponentsInChildren<MeshRenderer>(true))
        for (const MaterialPtr& m : r->sharedMaterials) {
            if (m && m->name.rfind("helmetshell", 0) == 0) w.shell = m->name;
            if (m && m->name.rfind("helmetvisor", 0) == 0) w.visor = m->name;
        }
    return w;
}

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
