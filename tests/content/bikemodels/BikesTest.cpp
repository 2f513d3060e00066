// Every bike template builds the rig the ride's behaviours look up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "content/bikemodels/Bikes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/app/Harness.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/LevelTargets.hpp"

using namespace engine;

namespace {

// An empty world that knows the bike templates.
struct World {
    // The scene builder is empty because the bike templates are registered only in the constructor
    // body, after the harness has made its scene. Nothing could be instantiated by path any
    // earlier.
    Harness h{[](Scene&) {}};
    World() { content::registerBikes(h.runtime.templates()); }
    // Returns null when the template can't be instantiated, so callers assert on the result before
    // using it. Each call spawns at the same point with the same name, so a test with several
    // bikes must keep the returned pointers and not look them up by "mopo". There is no ground in
    // this world.
    SceneObject* spawn(int bike) {
        SceneObject* o = h.scene().instantiate(content::bikeAssetPath(bike), {0, 5, 0}, Quaternion::euler(0, 90, 0));
        if (o) o->name = "mopo";
        return o;
    }
};

// Searches below the given root only, so with two bikes in one world each lookup stays within its
// own bike. Gives null when no descendant has the name.
Transform* named(SceneObject* root, const char* name) { return root->transform().findInDescendants(name); }

// The leading space is part of each name, as in " Main2" below. Trimming it here would make the
// lookups fail; the rider test also compares a name with " Pelvis" exactly.
const char* const kBones[] = {" Pelvis",    " Spine",   " Head",       " L Thigh",   " L Calf",
                              " L Foot",    " R Thigh", " R Calf",     " R Foot",    " L UpperArm",
                              " L ForeArm", " L Hand",  " R UpperArm", " R ForeArm", " R Hand"};

} // namespace

// The parameter is the bike's index, and each test builds a fresh World for it, so nothing carries
// over between bikes.
class EveryBike : public ::testing::TestWithParam<int> {};

// First checks that the names exist, then that the controller's pointers lead to those very
// objects. Comparing addresses means a pointer to a like-named part of another bike or a copy
// fails.
TEST_P(EveryBike, HasTheNamedRigAndItsControllerPointsAtIt) {
    World w;
    SceneObject* bike = w.spawn(GetParam());
    ASSERT_NE(bike, nullptr);
    // Expectations and not assertions, so one run reports every missing name of a bike.
    for (const char* n : {"MainBody", "MainBody2", "bikeSteer", "Lefthandle", "Righthandle", "Leftfootback",
                          "Rightfootback", "backseatgizmo", "tuli", "WheelBack", "WheelFront", " Main2", "AxleFront",
                          "AxleBack", "LowCrashSound", "Idle", "Low", "High", "Player"})
        EXPECT_NE(named(bike, n), nullptr) << n;

    auto* c = bike->getComponent<game::BikeControl>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bikeSetting.MainBody, named(bike, "MainBody"));
    EXPECT_EQ(c->bikeSetting.MainBody2, named(bike, "MainBody2"));
    EXPECT_EQ(c->bikeSetting.bikeSteer, named(bike, "bikeSteer"));
    EXPECT_GT(c->bikeSetting.maxWheelie, 105.0f);
    // Collected into a set, so the order and repeats of the ground entries don't matter, but a
    // missing, extra or differently capitalised tag fails.
    std::set<std::string> tags;
    for (const game::HitGround& g : c->bikeSetting.hitGround) tags.insert(g.tag);
    EXPECT_EQ(tags, (std::set<std::string>{"Street", "grass", "dirt"}));
    EXPECT_EQ(c->bikeWheels.wheels.wheelFront, named(bike, "WheelFront"));
    EXPECT_EQ(c->bikeWheels.wheels.wheelBack, named(bike, "WheelBack"));
    EXPECT_EQ(c->bikeWheels.wheels.AxleFront, named(bike, "AxleFront"));
    EXPECT_EQ(c->bikeWheels.wheels.AxleBack, named(bike, "AxleBack"));
    // These equalities would also hold with null on both sides; the loop below rules that out by
    // asserting that each engine source exists.
    EXPECT_EQ(c->bikeSounds.IdleEngine, named(bike, "Idle")->object().getComponent<AudioSource>());
    EXPECT_EQ(c->bikeSounds.LowEngine, named(bike, "Low")->object().getComponent<AudioSource>());
    EXPECT_EQ(c->bikeSounds.HighEngine, named(bike, "High")->object().getComponent<AudioSource>());
    ASSERT_NE(c->bikeSounds.switchGear, nullptr);
    for (AudioSource* a : {c->bikeSounds.IdleEngine, c->bikeSounds.LowEngine, c->bikeSounds.HighEngine}) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->loop);
        ASSERT_NE(a->clip, nullptr);
        // A clip object alone is not enough: one with no frames would leave the looping engine
        // silent.
        EXPECT_GT(a->clip->frames(), 0);
    }
    EXPECT_NE(named(bike, "LowCrashSound")->object().getComponent<AudioSource>(), nullptr);

    // The flame the gear-down shows is child 0 of "tuli", with its particles.
    Transform* flame = named(bike, "tuli")->getChild(0);
    ASSERT_NE(flame, nullptr);
    EXPECT_NE(flame->object().getComponentInChildren<ParticleSystem>(true), nullptr);

    // Body and wheel colliders exist once the bike is created.
    auto* rb = bike->getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_GE(rb->mass(), 300.0f);
    EXPECT_LE(rb->mass(), 3000.0f);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_NE(bike->getComponent<BoxCollider>(), nullptr);
    // Each wheel collider must hang directly from the bike's root, not from the drawn wheel. The
    // wheel's separate mesh collider is checked along with it.
    for (const game::WheelComponent& wc : c->body().wheels) {
        ASSERT_NE(wc.collider, nullptr);
        EXPECT_EQ(&wc.collider->transform().parent()->object(), bike);
        EXPECT_NE(wc.meshCollider, nullptr) << "the wheel's own collider for after a fall";
    }
    // The collider object is named after its wheel: "WheelBack" plus "WheelCollider".
    EXPECT_NE(named(bike, "WheelBackWheelCollider"), nullptr);
}

// Checks the rider twice: as the template builds him, and again after one frame, when his ragdoll
// must be held still so that it does not disturb the ride.
TEST_P(EveryBike, CarriesASeatedRiderWithAKinematicRagdoll) {
    World w;
    SceneObject* bike = w.spawn(GetParam());
    ASSERT_NE(bike, nullptr);
    Transform* player = named(bike, "Player");
    ASSERT_NE(player, nullptr);
    // Searched from the Player and not from the bike, so a bone placed outside the rider's own
    // tree counts as missing. The quotes in the message make the leading space visible.
    for (const char* b : kBones) EXPECT_NE(player->findInDescendants(b), nullptr) << "'" << b << "'";

    auto* anim = player->object().getComponent<game::BikeAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->myBike.get(), bike);
    ASSERT_NE(anim->player.get(), nullptr);
    ASSERT_NE(anim->animator, nullptr) << "the animator sits on the animated body";
    for (const char* p : {"speed", "right", "grounded"}) EXPECT_TRUE(anim->animator->hasParameter(p)) << p;
    // The hands belong on the handlebar grips and the feet on the rear footrests, left to left and
    // right to right; swapped sides fail here.
    EXPECT_EQ(anim->ikPoints.leftFoot.get(), &named(bike, "Leftfootback")->object());
    EXPECT_EQ(anim->ikPoints.rightFoot.get(), &named(bike, "Rightfootback")->object());
    EXPECT_EQ(anim->ikPoints.leftHand.get(), &named(bike, "Lefthandle")->object());
    EXPECT_EQ(anim->ikPoints.rightHand.get(), &named(bike, "Righthandle")->object());
    EXPECT_NE(anim->crashSound, nullptr);

    // The fall pushes the body on the Player's first child's first child.
    Transform* first = player->getChild(0)->getChild(0);
    EXPECT_EQ(first->object().name, " Pelvis");
    EXPECT_NE(first->object().getComponent<RigidBody>(), nullptr);

    // One frame in, the rider is seated: every ragdoll body kinematic, every collider off.
    w.h.frames(1);
    auto bodies = anim->player->getComponentsInChildren<RigidBody>(true);
    auto colliders = anim->player->getComponentsInChildren<Collider>(true);
    // Without these two checks the loops below would pass on a rider with no bodies or colliders
    // at all.
    EXPECT_FALSE(bodies.empty());
    EXPECT_GE(colliders.size(), 10u);
    for (RigidBody* r : bodies) EXPECT_TRUE(r->isKinematic()) << r->object().name;
    for (Collider* c : colliders) EXPECT_FALSE(c->enabled()) << c->object().name;

    // The ride's helmet goes on later; the template's is off.
    Transform* helmet = player->findInDescendants("helmet");
    // The helmet must be present with only its renderer switched off, so that it can be shown
    // later without building anything.
    ASSERT_NE(helmet, nullptr);
    EXPECT_FALSE(helmet->object().getComponent<MeshRenderer>()->enabled);
}

TEST_P(EveryBike, PaintableMaterialsAreItsOwnAndNamed) {
    World w;
    SceneObject* a = w.spawn(GetParam());
    // Both bikes stand at the same spot, which does no harm here because no frame is run and
    // physics never pushes them apart.
    SceneObject* b = w.spawn(GetParam());
    content::BikeMaterials ma = content::bikeMaterials(a), mb = content::bikeMaterials(b);
    ASSERT_NE(ma.chassis, nullptr);
    ASSERT_NE(ma.rim1, nullptr);
    ASSERT_NE(ma.rim2, nullptr);
    EXPECT_NE(ma.rim1, ma.rim2) << "front and rear rims paint apart";
    EXPECT_NE(ma.chassis, mb.chassis) << "two instances do not share paint";
    // The front rim is on the front wheel, the rear rim on the rear one.
    auto uses = [](Transform* t, const MaterialPtr& m) {
        // Compares material pointers, not colours, so two separate materials of the same colour do
        // not match.
        for (auto* r : t->object().getComponentsInChildren<MeshRenderer>(true))
            for (auto& s : r->sharedMaterials)
                if (s == m) return true;
        return false;
    };
    EXPECT_TRUE(uses(named(a, "WheelFront"), ma.rim1));
    EXPECT_TRUE(uses(named(a, "WheelBack"), ma.rim2));
    EXPECT_FALSE(uses(named(a, "WheelFront"), ma.rim2));
    // A null bike is a permitted argument and gives a null chassis.
    EXPECT_EQ(content::bikeMaterials(nullptr).chassis, nullptr);
}

TEST_P(EveryBike, DrawsWithinItsTriangleBudget) {
    // Smooth shapes cost triangles; the ride draws this bike every frame on software GL too.
    World w;
    SceneObject* bike = w.spawn(GetParam());
    ASSERT_NE(bike, nullptr);
    std::size_t bikeTriangles = 0, riderTriangles = 0;
    Transform* player = named(bike, "Player");
    ASSERT_NE(player, nullptr);
    for (MeshRenderer* r : bike->getComponentsInChildren<MeshRenderer>()) {
        // Hidden renderers, such as the template's helmet, are left out of the count, since the
        // budget is for what is drawn.
        if (!r->enabled || !r->mesh) continue;
        const bool rider = r->object().transform().isChildOf(*player);
        (rider ? riderTriangles : bikeTriangles) += r->mesh->triangleCount();
    }
    // Recorded in the test report even when the limits hold, so the counts can be followed as the
    // models change.
    RecordProperty("bike_triangles", static_cast<int>(bikeTriangles));
    RecordProperty("rider_triangles", static_cast<int>(riderTriangles));
    EXPECT_LT(bikeTriangles, 15000u);
    EXPECT_LT(riderTriangles, 8000u);
    // A floor as well as a ceiling, so a bike that lost its detailed meshes fails too. At two
    // triangles a quad, a 48 by 16 torus has 1536, so two of them (3072) do not reach it.
    EXPECT_GT(bikeTriangles, 4000u) << "the wheels alone are tori of 48 by 16";
}

// Range leaves out its upper end, so the indices run from 0 to kBikeCount - 1.
INSTANTIATE_TEST_SUITE_P(Bikes, EveryBike, ::testing::Range(0, content::kBikeCount));

TEST(BikeTemplates, AllFourteenPathsAreRegistered) {
    World w;
    // The number in a path is one more than the bike's index: index 4 is "mopo5", index 13 is
    // "mopo14".
    EXPECT_EQ(content::bikeAssetPath(0), "freestylemopot/mopo1duke125");
    EXPECT_EQ(content::bikeAssetPath(4), "freestylemopot/mopo5atv");
    EXPECT_EQ(content::bikeAssetPath(13), "freestylemopot/mopo14monkey");
    for (int i = 0; i < content::kBikeCount; ++i) EXPECT_TRUE(w.h.runtime.templates().has(content::bikeAssetPath(i)));
}

TEST(BikeTemplates, StatsMakeEveryBikeDifferent) {
    std::set<std::string> names;
    std::set<std::tuple<int, int, int, int, int>> rows;
    for (int i = 0; i < content::kBikeCount; ++i) {
        const content::BikeStats& s = content::bikeStats(i);
        names.insert(s.name);
        // The price is not part of the row, so two bikes that differ only in price collapse into
        // one entry and the size check below fails.
        rows.insert({s.speed, s.acc, s.wheelie, s.endo, s.grip});
        EXPECT_GT(s.speed, 0);
        EXPECT_GT(s.acc, 0);
    }
    EXPECT_EQ(names.size(), 14u);
    EXPECT_EQ(rows.size(), 14u);
    // The starter is slow and free; the sport bikes are fast; the quad and the monkey slide.
    EXPECT_EQ(content::bikeStats(0).prize, 0);
    // For example, with a starter rated 100 each of these would need more than 195.
    for (int sport : {1, 8, 9, 10, 11, 12})
        EXPECT_GT(content::bikeStats(sport).speed, 2 * content::bikeStats(0).speed - 5);
    EXPECT_LE(content::bikeStats(4).grip, 59);
    EXPECT_LE(content::bikeStats(13).grip, 59);
    EXPECT_LT(content::bikeStats(13).speed, content::bikeStats(0).speed);
}

// A speed level asks for a wheelie or endo at a speed; a bike lifts nothing within 5 km/h of its
// top speed, so some stock bike must be rated well over every such target (upgrades only add to
// it). The long all-levels test rides them; this keeps the table honest.
TEST(BikeTemplates, SomeBikeIsRatedOverEverySpeedLevel) {
    using K = game::TargetKind;
    int fastest = 0;
    for (int i = 0; i < content::kBikeCount; ++i) fastest = std::max(fastest, content::bikeStats(i).speed);
    // Levels are numbered from 1, so the loop includes 100.
    for (int level = 1; level <= 100; ++level) {
        const game::LevelTarget t = game::levelTarget(level);
        if (t.kind == K::WheelieOver || t.kind == K::WheelieClock || t.kind == K::EndoOver || t.kind == K::EndoClock) {
            // Twice the 5 km/h margin: a target of 150 needs a bike rated at least 160, which can
            // still lift up to about 155.
            EXPECT_GE(fastest, t.value + 10) << "level " << level << ": " << game::targetLine(t, {});
        }
    }
}

// The names a player reads are our own: no maker's model name, and each bike its own.
TEST(BikeTemplates, NamesAreOurOwn) {
    // Entries must be in lower case, because the names are lowered before they are compared.
    static const char* kMakersNames[] = {"duke",   "cbr",      "buell", "xb12",   "streetfighter", "diavel",
                                         "honda",  "cb750",    "r1",    "yamaha", "bmw",           "s1000",
                                         "ducati", "panigale", "busa",  "suzuki", "monkey",        "ktm"};
    std::set<std::string> seen;
    for (int i = 0; i < content::kBikeCount; ++i) {
        std::string name = content::bikeStats(i).name;
        ASSERT_FALSE(name.empty()) << "bike " << i;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        std::string lower = name;
        // Taking the character as unsigned matters: tolower is undefined for negative values other
        // than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Word by word, so "r1" does not match inside an invented word.
        std::string word;
        // The added space ends the last word, which would otherwise never be compared. Two spaces
        // in a row only give an empty word, which matches nothing.
        for (char c : lower + " ") {
            if (c != ' ') {
                word += c;
                continue;
            }
            for (const char* m : kMakersNames) EXPECT_NE(word, m) << "bike " << i << ": " << name;
            word.clear();
        }
        // These are looked for anywhere in the name, so they are also found inside a compound or
        // hyphenated word, which the loop above compares only as a whole.
        for (const char* m : {"streetfighter", "panigale", "diavel", "busa"})
            EXPECT_EQ(lower.find(m), std::string::npos) << "bike " << i << ": " << name;
    }
}

TEST(BikeTemplates, BikesDifferInShapeAndWeight) {
    World w;
    std::set<size_t> vertexCounts;
    std::set<float> masses;
    for (int i = 0; i < content::kBikeCount; ++i) {
        SceneObject* b = w.spawn(i);
        size_t n = 0;
        // Sums the rider's and hidden meshes too; a part that is the same on every bike does not
        // affect how many different totals there are.
        for (auto* r : b->getComponentsInChildren<MeshRenderer>(true))
            if (r->mesh) n += r->mesh->vertices.size();
        vertexCounts.insert(n);
        masses.insert(b->getComponent<RigidBody>()->mass());
    }
    // Ten and not fourteen: some bikes may share a vertex count or a mass, as long as at least ten
    // different values remain of each.
    EXPECT_GE(vertexCounts.size(), 10u);
    EXPECT_GE(masses.size(), 10u);
}
