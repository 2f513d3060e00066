#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/progress/bikespawn.hpp"
#include "game/world/coinprefab.hpp"

using namespace engine;
using game::bikespawn;

namespace {

// Every template the ride start may ask for builds a root with a recognisable name.
void registerTemplates(TemplateRegistry& t) {
    for (const char* track : {"endless", "endless2", "endless3", "endless4", "endless5", "endless6"})
        t.add(track, [track](Scene& s) {
            // The root has the same neutral name for every section, and the child tells which
            // template was used. The tests look for "endless/is-endless3", so they rely on the
            // spawned root being renamed to "endless".
            auto* root = s.createObject("track");
            s.createObject(std::string("is-") + track, root);
            return root;
        });
    // Bikes 0 to 13 have a template, so 14 is the first number outside the table.
    for (int b = 0; b <= 13; ++b)
        t.add(bikespawn::bikePath(b), [b](Scene& s) { return s.createObject("bike" + std::to_string(b)); });
    for (const char* tut : {"tut1", "tut2", "tut3", "tut4", "tut4b", "tut5", "loading", "record"})
        t.add(tut, [tut](Scene& s) { return s.createObject(tut); });
    // The tests read the text and colour from one component and the lifetime counter from the
    // other, so the template needs both.
    t.add("floating", [](Scene& s) {
        auto* o = s.createObject("floating");
        o->addComponent<Text>();
        o->addComponent<game::coinprefab>();
        return o;
    });
}

struct Ride {
    Harness h;
    bikespawn* spawn = nullptr;

    // Without anchors only the Canvas exists, which lets a test see how the behaviour copes when
    // its places are not found.
    Ride(int maa, int mopo, bool withAnchors = true)
        : h([withAnchors](Scene& s) {
              auto* canvas = s.createObject("Canvas");
              if (withAnchors) {
                  s.createObject("tutopaikka", canvas);
                  s.createObject("timetogold", canvas)->transform().setLocalPosition({100, 200, 0});
                  s.createObject("timetogold2", canvas)->transform().setLocalPosition({-50, 20, 0});
                  s.createObject("spawnplace")->transform().setPosition({5, 1, 2});
              }
          }) {
        registerTemplates(h.runtime.templates());
        h.prefs().setInt("maa", maa);
        h.prefs().setInt("mopo", mopo);
        // Added only after the templates and numbers above, because its start reads them.
        auto* o = h.scene().createObject("bikespawn");
        spawn = o->addComponent<bikespawn>();
        spawn->maatutorial1 = "tut1";
        spawn->maatutorial2 = "tut2";
        spawn->maatutorial3 = "tut3";
        spawn->maatutorial4 = "tut4";
        spawn->maatutorial4b = "tut4b";
        spawn->maatutorial5 = "tut5";
        spawn->loadingicon = "loading";
        spawn->coinprefab = "floating";
        spawn->coinprefab2 = "record";
        // Runs the start, which does the spawning; a field set after this line comes too late for
        // it.
        h.frames(1);
    }
    SceneObject* find(const char* n) { return h.scene().findAny(n); }
};

} // namespace

// Each row starts a ride of its own at that level with bike 3, so nothing spawned for one level
// can be found in the next.
TEST(bikespawn, TrackSectionsTutorialsAndBikeByLevel) {
    struct Case {
        int maa;
        const char* track;    // the section's marker; nullptr: a random one or none
        const char* tutorial; // nullptr: none
    } cases[] = {
        {1, "endless/is-endless", "tut1(Clone)"},
        {2, "endless/is-endless6", "tut2(Clone)"},
        {3, "endless/is-endless3", "tut3(Clone)"},
        {4, "endless/is-endless4", "tut4(Clone)"},
        {5, "endless/is-endless5", "tut4b(Clone)"},
        {6, "endless/is-endless3", nullptr},
        {9, nullptr, "tut5(Clone)"},
        {1000, nullptr, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.maa);
        Ride r(c.maa, 3);
        SceneObject* track = r.find("endless");
        if (c.maa == 1000) {
            // No section of its own: the first road, turned to run along Z.
            ASSERT_NE(track, nullptr) << "level 1000 rides on a road";
            // The other levels turn their section to 270 degrees and place it at x = 391.18; this
            // one is the exception.
            EXPECT_NEAR(track->transform().localEulerAngles().y, 180.0f, 1e-2f);
        } else {
            ASSERT_NE(track, nullptr);
            EXPECT_NEAR(track->transform().position().x, 391.18f, 1e-3f);
            EXPECT_NEAR(track->transform().localEulerAngles().y, 270.0f, 1e-2f);
            // The path names parent and child, so it holds only if the right section was built and
            // its root renamed. Level 9 gives no marker, and there any section will do.
            if (c.track) { EXPECT_NE(r.find(c.track), nullptr); }
        }
        if (c.tutorial) {
            SceneObject* tut = r.find(c.tutorial);
            ASSERT_NE(tut, nullptr);
            // A zero local position means something only under the right parent, so both are
            // checked: together they put the tutorial exactly on its anchor.
            EXPECT_EQ(tut->transform().parent(), &r.find("tutopaikka")->transform());
            EXPECT_EQ(tut->transform().localPosition(), (Vector3{0, 0, 0}));
        }
        SceneObject* bike = r.find("mopo");
        ASSERT_NE(bike, nullptr) << "every level gets its bike";
        // The position of "spawnplace" in the fixture.
        EXPECT_EQ(bike->transform().position(), (Vector3{5, 1, 2}));
        EXPECT_NEAR(bike->transform().localEulerAngles().y, 90.0f, 1e-2f);
    }
}

TEST(bikespawn, NoBikeOutsideTheTableAndMissingAnchorsDoNotStopTheRest) {
    // With bike 14 there is no bike, but the track must still come.
    Ride none(1, 14);
    EXPECT_EQ(none.find("mopo"), nullptr);
    EXPECT_NE(none.find("endless"), nullptr);
    Ride bare(1, 0, false);
    EXPECT_NE(bare.find("mopo"), nullptr) << "a missing spawn place leaves the bike where it was made";
    // These calls have nothing to compare: the test passes if they and the following frame get
    // through without the anchors.
    bare.spawn->spawncoins();
    bare.spawn->makeloading();
    bare.h.frames(1);
}

TEST(bikespawn, FloatingTextsAndTheExplosionMessage) {
    Ride r(4, 0);
    r.spawn->coins = 0;
    r.spawn->spawncoins();
    r.spawn->coins = 40;
    r.spawn->spawncoins();
    // The fixture's own objects under the Canvas carry no Text, so each one found here is a
    // floating text, in the order made.
    auto texts = r.find("Canvas")->getComponentsInChildren<Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "\nCoins") << "zero prints no digits";
    EXPECT_EQ(texts[1]->text, "40\nCoins");
    EXPECT_EQ(texts[1]->transform().position(), r.find("timetogold")->transform().position());
    // Floating texts remove themselves after 50 steps.
    r.h.fixedSteps(49);
    EXPECT_EQ(r.find("Canvas")->getComponentsInChildren<Text>(true).size(), 2u);
    // 49 and 3 make 52 steps, just past the 50 that a text lives.
    r.h.fixedSteps(3);
    EXPECT_EQ(r.find("Canvas")->getComponentsInChildren<Text>(true).size(), 0u);

    // The coin texts are gone by now, so the first Text found under the Canvas is this message.
    r.spawn->createexplosion();
    auto* msg = r.find("Canvas")->getComponentInChildren<Text>(true);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->text, "Engine overheat!");
    EXPECT_EQ(msg->color, Color::red());
    // The counter starts at -300 instead of 0, and with the usual end at 50 that gives 350 steps.
    // The checks below fall on both sides: 340 steps, then 352.
    EXPECT_FLOAT_EQ(msg->object().getComponent<game::coinprefab>()->mytime, -300);
    r.h.fixedSteps(340);
    EXPECT_NE(r.find("Canvas")->getComponentInChildren<Text>(true), nullptr) << "it stays 350 steps";
    r.h.fixedSteps(12);
    EXPECT_EQ(r.find("Canvas")->getComponentInChildren<Text>(true), nullptr);

    r.spawn->makeloading();
    r.spawn->spawnennatyswheelie();
    r.h.frames(1);
    EXPECT_EQ(r.find("loading(Clone)")->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(r.find("record(Clone)")->transform().position(), r.find("timetogold2")->transform().position());
}

// The paint keys are numbered red, blue, green, while Color takes red, green, blue. Key 2
// therefore ends up third in the colour: 0.9, 0.2, 0.4 in the store becomes 0.9, 0.4, 0.2 on the
// material.
TEST(bikespawn, ColorizeReadsRedBlueGreenAndGivemoneyResets) {
    Ride r(1, 7);
    auto& p = r.h.prefs();
    p.setFloat("7chassiscolor1", 0.9f); // red
    p.setFloat("7chassiscolor2", 0.2f); // blue
    p.setFloat("7chassiscolor3", 0.4f); // green
    p.setFloat("7rim2color2", 0.6f);
    r.spawn->chassismaterial = makeMaterial("body", Color::white());
    r.spawn->vanne2material = makeMaterial("rim2", Color::white());
    r.spawn->colorize();
    EXPECT_EQ(r.spawn->chassismaterial->color, (Color{0.9f, 0.4f, 0.2f, 1}));
    // The stored copies keep the numbering of the keys, not of the colour, so 2 is blue here and 3
    // is green.
    EXPECT_FLOAT_EQ(r.spawn->storedchassis2, 0.2f);
    EXPECT_FLOAT_EQ(r.spawn->storedchassis3, 0.4f);
    EXPECT_FLOAT_EQ(r.spawn->vanne2material->color.b, 0.6f);
    EXPECT_FLOAT_EQ(r.spawn->storedrim22, 0.6f);
    p.setInt("varit", 1);
    // Called by its name as a string, so renaming the method would break this without a compile
    // error.
    r.find("bikespawn")->sendMessage("givemoney");
    EXPECT_FALSE(p.hasKey("varit"));
    EXPECT_EQ(p.getInt("coins"), 4000000);
}
