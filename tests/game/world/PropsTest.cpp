// The props in fixture scenes: flying animals with and without the bike's speed, racks that
// break (oil racks and wooden ones), the crane, the tilting plate through 360, the spinners'
// axes, the blinking flare and icon, timed removal, the drop-in scenes, the minimap and the
// one-time hint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Harness.hpp"
#include "engine/core/Image.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/world/BlinkingFlare.hpp"
#include "game/world/CoinEffectTimer.hpp"
#include "game/world/Explosion.hpp"
#include "game/world/ImageCycle.hpp"
#include "game/world/Minimap.hpp"
#include "game/world/OneTimeHint.hpp"
#include "game/world/PigsDropIn.hpp"
#include "game/world/SceneFreeze.hpp"
#include "game/world/Spinner.hpp"
#include "game/world/TiltingPlate.hpp"
#include "game/world/TimedRemoval.hpp"
#include "game/world/TownMaster.hpp"
#include "game/world/coinprefab.hpp"
#include "game/world/flyinganimal.hpp"
#include "game/world/hajoavateline.hpp"

using namespace engine;

namespace {

// "mopo" as a body moving along +X at `speed` km/h (its body at a third of that in m/s).
void bikeAt(Scene& s, float kmh) {
    SceneObject* b = s.createObject("mopo");
    auto* rb = b->addComponent<RigidBody>();
    // Gravity stays off and the scene has no floor, so the bike keeps its height and its velocity
    // lies purely along X.
    rb->setUseGravity(false);
    rb->setVelocity({kmh / 3, 0, 0});
}

// The cat and the pig share this one setup, so a difference in their motion comes from the
// component alone. Gravity starts off, which means a body found falling later was switched over by
// the animal itself.
template <class Animal>
SceneObject* animal(Scene& s) {
    SceneObject* a = s.createObject("animal");
    a->transform().setPosition({0, 5, 0});
    a->addComponent<SphereCollider>()->setRadius(0.3f);
    auto* rb = a->addComponent<RigidBody>();
    rb->setUseGravity(false);
    a->addComponent<Animal>();
    return a;
}

} // namespace

TEST(FlyingAnimals, AStandingBikeGivesNoPushOnlyTheSpin) {
    Harness h([](Scene& s) {
        bikeAt(s, 0);
        animal<game::kissarigidbody>(s);
    });
    h.frames(2);
    auto* rb = h.component<RigidBody>("animal");
    // With the bike at 0 the push is 0 too, while the spin does not depend on the bike's speed and
    // still shows.
    EXPECT_LT(rb->velocity().magnitude(), 1e-3f);
    EXPECT_GT(rb->angularVelocity().magnitude(), 1.0f);
    EXPECT_FALSE(rb->useGravity());
    h.frames(10);
    EXPECT_TRUE(rb->useGravity()) << "falls from a fifth of a second on";
}

TEST(FlyingAnimals, TheCatIsKickedTenTimesHarderThanThePig) {
    float speeds[2];
    int i = 0;
    for (bool cat : {true, false}) {
        Harness h([cat](Scene& s) {
            bikeAt(s, 90);
            if (cat) animal<game::kissarigidbody>(s);
            else animal<game::possurigidbody>(s);
        });
        h.frames(2);
        // The cat runs first, so index 0 is the cat and index 1 the pig, which the ratio below
        // relies on.
        speeds[i++] = h.component<RigidBody>("animal")->velocity().magnitude();
    }
    // Guards the ratio: a pig that got no push at all would make the next line divide by zero.
    EXPECT_GT(speeds[1], 0.01f);
    EXPECT_NEAR(speeds[0] / speeds[1], 10, 0.5f);
}

TEST(FlyingAnimals, GoAfter200Steps) {
    Harness h([](Scene& s) {
        bikeAt(s, 0);
        animal<game::possurigidbody>(s);
    });
    // A step runs a whole frame, whose end frees what was destroyed: the life token outlives it.
    std::shared_ptr<bool> a = h.find("animal")->aliveToken();
    // Runs the starts without a step, so the count begins at zero and the limit can be pinned to
    // the exact step: alive after 200, gone after 201.
    h.scene().runStarts();
    h.fixedSteps(200);
    EXPECT_TRUE(*a);
    h.fixedSteps(1);
    EXPECT_FALSE(*a);
}

namespace {

// A rack of seven parts that have colliders but no bodies, so a RigidBody found on a part later
// was added by the break. The constructor runs one frame, so tests begin with the rack already
// started.
struct Rack {
    explicit Rack(const char* name)
        : h([name](Scene& s) {
              SceneObject* sound = s.createObject("sound1");
              (void)sound;
              SceneObject* rack = s.createObject(name);
              rack->transform().setPosition({3, 0, 0});
              for (int i = 0; i < 7; ++i) {
                  SceneObject* p = s.createObject("part" + std::to_string(i), rack);
                  p->addComponent<BoxCollider>();
              }
              rack->addComponent<game::hajoavateline>()->brokenwood = "test/wood";
          }) {
        // Registered after the scene is built but before its first frame, so the name in
        // brokenwood can be resolved by the time the rack breaks.
        h.runtime.templates().add("test/wood", [](Scene& s) { return s.createObject("wood"); });
        h.frames(1);
    }
    Harness h;
    // Counts the parts that were flung off: still alive and without a parent. Parts still on the
    // rack have a parent, and destroyed ones are skipped because they can still be in the object
    // list.
    int loose() {
        int n = 0;
        for (auto& o : h.scene().objects())
            if (o->name.rfind("part", 0) == 0 && !o->destroyed() && !o->transform().parent()) ++n;
        return n;
    }
};

} // namespace

TEST(BreakingRack, CountsFortyStepsThenFourPartsFlyAndWoodBursts) {
    Rack r("teline");
    auto* rack = r.h.component<game::hajoavateline>("teline");
    // Taken while the rack still exists. The check after the 41st step reads this token first, so
    // liikkunut is read only if the rack was not freed in that frame.
    std::shared_ptr<bool> alive = rack->aliveToken();
    rack->kaantyy();
    r.h.fixedSteps(40);
    EXPECT_EQ(rack->liikkunut, 0);
    r.h.fixedSteps(1);
    // The 41st step breaks it; the rack is gone with that frame.
    EXPECT_TRUE(!*alive || rack->liikkunut == 1);
    r.h.frames(1);
    EXPECT_EQ(r.h.find("teline"), nullptr);
    // Four of the seven come loose; the other three are not flung and do not outlive the rack as
    // loose parts.
    EXPECT_EQ(r.loose(), 4);
    for (int i = 1; i <= 4; ++i) {
        SceneObject* p = r.h.find("part" + std::to_string(i));
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->getComponent<RigidBody>(), nullptr);
        // Reading -299 after one counted step means the part's count began at -300.
        EXPECT_FLOAT_EQ(p->getComponent<game::coinprefab>()->mytime, -299); // one step counted
    }
    EXPECT_NE(r.h.find("wood(Clone)"), nullptr);
}

TEST(BreakingRack, AnOilRackFlingsTwoMoreAndMakesNoWood) {
    Rack r("oilteline3");
    r.h.component<game::hajoavateline>("oilteline3")->kaantyy();
    // Past the 41st step that breaks the rack, with a few more for the flung parts to start
    // counting.
    r.h.frames(45);
    // The usual four and two more, so one of the seven is left to go with the rack.
    EXPECT_EQ(r.loose(), 6);
    EXPECT_EQ(r.h.find("wood(Clone)"), nullptr);
    // The first two still attached were parts 0 and 5, with their longer clean-up.
    EXPECT_LT(r.h.find("part0")->getComponent<game::coinprefab>()->mytime, -400);
    // The limit of -400 tells the two groups apart: the first four begin at -300 and count
    // upwards, so they could never read this low.
    EXPECT_LT(r.h.find("part5")->getComponent<game::coinprefab>()->mytime, -400);
    // Together with the few steps since the break this makes roughly 404, which lies between the
    // two lifetimes of 350 and 550.
    r.h.frames(400);
    EXPECT_EQ(r.h.find("part1"), nullptr) << "the four go after 350 steps";
    EXPECT_NE(r.h.find("part0"), nullptr) << "the two after 550";
}

TEST(Crane, DropsItsLoadOnce) {
    Harness h([](Scene& s) {
        SceneObject* crane = s.createObject("crane");
        s.createObject("arm", crane);
        s.createObject("load", crane);
        crane->addComponent<game::nosturi>();
    });
    h.frames(1);
    // The two children fare differently: the arm is destroyed, the load is detached to the top
    // level and given a body.
    h.component<game::nosturi>("crane")->kaantyy();
    h.frames(1);
    EXPECT_EQ(h.find("arm"), nullptr);
    SceneObject* load = h.find("load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->transform().parent(), nullptr);
    EXPECT_NE(load->getComponent<RigidBody>(), nullptr);
    h.component<game::nosturi>("crane")->kaantyy();
    // A second drop would have added another coinprefab to the load, so a single one shows that
    // the repeated call did nothing.
    EXPECT_EQ(load->getComponents<game::coinprefab>().size(), 1u);
}

TEST(TiltingPlate, FromThreeFiftyItTiltsThroughZeroToItsEndAngle) {
    Harness h([](Scene& s) {
        SceneObject* p = s.createObject("plate");
        p->transform().setLocalEulerAngles({350, 0, 0});
        p->addComponent<game::ridiglaatta>();
    });
    h.frames(1);
    auto* plate = h.component<game::ridiglaatta>("plate");
    h.fixedSteps(30);
    EXPECT_NEAR(h.find("plate")->transform().localEulerAngles().x, 350, 0.01f) << "nothing before kaantyy";
    plate->kaantyy();
    h.fixedSteps(12);
    // One degree a step: 350 + 12 = 362, which reads back as 2 once past 360.
    EXPECT_NEAR(h.find("plate")->transform().localEulerAngles().x, 2, 0.05f);
    h.fixedSteps(30);
    EXPECT_EQ(plate->liikkunut, 1);
    // Only 8 more steps are needed from 2 to 10, so most of the 30 run after the plate has
    // finished. The tolerance allows for stopping up to one step off the end angle.
    EXPECT_NEAR(h.find("plate")->transform().localEulerAngles().x, 10, 1.01f);
    plate->kaantyy();
    EXPECT_EQ(plate->liikkuu, 0) << "a finished plate stays";
}

TEST(Spinners, EachTurnsAboutItsAxis) {
    struct Case {
        int suunta;
        Vector3 axis;
        float degrees;
    } cases[] = {{0, {0, 0, -1}, 1}, {11, {1, 0, 0}, 15}, {5, {0, 1, 0}, 1}, {1, {0, 1, 0}, 1}};
    for (const Case& c : cases) {
        Harness h([&](Scene& s) { s.createObject("wheel")->addComponent<game::pyorii>()->suunta = c.suunta; });
        h.frames(3);
        // One turn a frame, so three frames give three times the angle: suunta 11 ends at 45
        // degrees about X, suunta 0 at 3 degrees about negative Z. Comparing whole rotations also
        // catches a turn in the wrong direction.
        Quaternion expected = Quaternion::angleAxis(3 * c.degrees, c.axis);
        EXPECT_LT(Quaternion::angle(h.find("wheel")->transform().rotation(), expected), 0.01f) << c.suunta;
    }
}

TEST(Blinkers, TheFlareTogglesEvery21StepsAndTheIconRunsItsSequence) {
    auto img = [](float v) { return std::make_shared<Image>(1, 1, Color(v, v, v)); };
    auto k1 = img(0.1f), k2 = img(0.2f), k3 = img(0.3f), k4 = img(0.4f);
    Harness h([&](Scene& s) {
        SceneObject* f = s.createObject("flare");
        f->addComponent<MeshRenderer>();
        f->addComponent<game::flarekoodi>();
        SceneObject* icon = s.createObject("icon");
        icon->addComponent<UiImage>();
        auto* ic = icon->addComponent<game::imagechange>();
        ic->kuva1 = k1, ic->kuva2 = k2, ic->kuva3 = k3, ic->kuva4 = k4;
    });
    // Starts only, no step, so the loop's step 1 is the first one the flare and the icon count.
    h.scene().runStarts();
    auto* flare = h.component<MeshRenderer>("flare");
    auto picture = [&] { return h.component<UiImage>("icon")->sprite; };
    std::string seq;
    std::shared_ptr<Image> last;
    for (int step = 1; step <= 151; ++step) {
        h.fixedSteps(1);
        if (step == 20) { EXPECT_TRUE(flare->enabled); }
        if (step == 21) { EXPECT_FALSE(flare->enabled); }
        if (step == 42) { EXPECT_TRUE(flare->enabled); }
        // Records only changes, as step:picture. Pictures are told apart by pointer, not by their
        // pixels, so each must stay a separate image.
        if (picture() != last) {
            last = picture();
            seq += std::to_string(step) + (last == k1 ? ":1 " : last == k2 ? ":2 " : last == k3 ? ":3 " : ":4 ");
        }
    }
    // The first entry is at 11, so the icon shows no picture for the first ten steps. After 41 the
    // second picture holds for 110 steps until the first one appears at 151.
    EXPECT_EQ(seq, "11:2 21:4 31:3 41:2 151:1 ");
}

TEST(TimedRemoval, ExplosionsGoAfter200StepsAndTheCoinEffectStops) {
    Harness h([](Scene& s) {
        s.createObject("boom")->addComponent<game::explosion>();
        s.createObject("gone")->addComponent<game::poistaja>();
        SceneObject* fx = s.createObject("coinefektiparent");
        s.createObject("effect", fx);
        s.createObject("timer")->addComponent<game::cointimer>();
    });
    h.scene().runStarts();
    std::shared_ptr<bool> boom = h.find("boom")->aliveToken();
    std::shared_ptr<bool> gone = h.find("gone")->aliveToken();
    // A plain pointer is enough here, since the effect is only switched off; the two objects that
    // are destroyed need life tokens.
    SceneObject* effect = h.find("effect");
    h.component<game::cointimer>("timer")->startt();
    h.fixedSteps(200);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(*boom);
    h.fixedSteps(1);
    EXPECT_FALSE(*boom);
    EXPECT_FALSE(*gone);
    // The effect's timer has the same limit as the removals: still on after 200 steps from startt,
    // off at the 201st.
    EXPECT_FALSE(effect->activeSelf());
}

TEST(DropIns, ThePigsComeOnceAtTheirPlace) {
    Harness h([](Scene& s) {
        s.createObject("Canvas");
        s.createObject("pigplace")->transform().setPosition({40, 0, 7});
        s.createObject("switch")->addComponent<game::sikalaan>()->pigsss = "test/pigs";
    });
    int made = 0;
    h.runtime.templates().add("test/pigs", [&made](Scene& s) {
        ++made;
        return s.createObject("herd");
    });
    h.frames(1);
    auto* sw = h.component<game::sikalaan>("switch");
    sw->hitnow();
    // The second hit must not build another herd; the counter in the template shows how often it
    // was really made.
    sw->hitnow();
    EXPECT_EQ(made, 1);
    // The template names its object "herd", so finding "pigs" shows that the switch renamed what
    // it created.
    ASSERT_NE(h.find("pigs"), nullptr);
    EXPECT_EQ(h.find("pigs")->transform().position(), (Vector3{40, 0, 7}));
}

TEST(Minimap, PutsTheRiderAndTheFinishOnTheMap) {
    Harness h([](Scene& s) {
        SceneObject* b = s.createObject("mopo");
        b->transform().setPosition({200, 0, -50});
        b->transform().setLocalEulerAngles({0, 90, 0});
        s.createObject("maali")->transform().setPosition({1000, 0, 100});
        s.createObject("mylocation");
        s.createObject("mylocation2");
        s.createObject("map")->addComponent<game::minimap>();
    });
    h.frames(1);
    h.component<game::minimap>("map")->check();
    Transform& me = h.find("mylocation")->transform();
    // The map is turned against the world: map x is -z / 10 - 10 and map y is x / 10 - 10. The
    // rider at x 200, z -50 lands at (-5, 10), the finish at x 1000, z 100 at (-20, 90).
    EXPECT_LT((me.localPosition() - Vector3{50.0f / 10 - 10, 200.0f / 10 - 10, 0}).magnitude(), 1e-3f);
    EXPECT_NEAR(me.localEulerAngles().z, 180, 0.01f); // -90 - 90, read back in 0..360
    Transform& finish = h.find("mylocation2")->transform();
    EXPECT_LT((finish.localPosition() - Vector3{-100.0f / 10 - 10, 1000.0f / 10 - 10, 0}).magnitude(), 1e-3f);
    // Calling check by hand places the marks but does not set ready; that comes only after further
    // frames.
    EXPECT_EQ(h.component<game::minimap>("map")->ready, 0);
    h.frames(50);
    EXPECT_EQ(h.component<game::minimap>("map")->ready, 1);
}

TEST(Hints, AHintClickedOnceStaysAwayForGoodAndTheSwitchesWork) {
    // The first pass is a fresh player with maa 0, the second one who has already clicked the hint
    // and has maa 5.
    for (int pass = 0; pass < 2; ++pass) {
        Harness h([](Scene& s) {
            s.createObject("hint")->addComponent<game::move>();
            SceneObject* town = s.createObject("town");
            s.createObject("content", town)->setActive(false);
            town->addComponent<game::townmaster>();
        });
        // The settings must be in place before the first frame, because the hint and the town act
        // on them there.
        if (pass == 1) h.prefs().setInt("showed", 1);
        h.prefs().setInt("maa", pass == 0 ? 0 : 5);
        h.frames(1);
        Transform& hint = h.find("hint")->transform();
        EXPECT_EQ(hint.localPosition().x, pass == 0 ? 0 : 9999);
        // The content begins switched off, and only the pass with maa 0 turns it on.
        EXPECT_EQ(h.scene().findAny("content")->activeSelf(), pass == 0);
        if (pass == 0) {
            h.component<game::move>("hint")->clickme();
            EXPECT_EQ(hint.localPosition(), (Vector3{9999, 9999, 0}));
            // Clicking stores the same key that the second pass sets beforehand, which links the
            // click to the hint staying away.
            EXPECT_EQ(h.prefs().getInt("showed"), 1);
        }
    }
    // Uses its own harness, so the stopped time cannot hold up the checks above.
    Harness frozen([](Scene& s) { s.createObject("stop")->addComponent<game::stopall>(); });
    frozen.frames(1);
    EXPECT_EQ(frozen.time().timeScale, 0);
}
