/*
 * Checks the ride's sound clips sample by sample, then the scene objects that play them. One list
 * of all clips feeds the tests for loudness, length, clean edges and difference, so a clip added
 * to the list gets those checks without further code. The player tests build a small scene, run
 * one frame before looking at it, and then trigger sounds by message or by calling the engine
 * sound update directly. Clips are compared by their samples, never by pointer, when the question
 * is whether they sound alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds/RideClips.hpp"
#include "content/sounds/SoundPlayers.hpp"
#include "engine/app/Harness.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/EngineSound.hpp"
#include "game/bike/sound1.hpp"
#include "game/bike/sound5.hpp"
#include "game/bike/turbosound.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace engine;
namespace snd = content::sounds;

namespace {

struct Named {
    std::string name;
    ClipPtr clip;
    // Chooses which edge rule applies: a loop must join end to start, anything else must begin and
    // end near zero.
    bool loop;
};

// The last two entries are loops in spite of the function's name. The names here only label
// failures.
std::vector<Named> oneShots() {
    return {{"record", snd::fanfare(1), false},
            {"record2", snd::fanfare(2), false},
            {"record3", snd::fanfare(3), false},
            {"record4", snd::fanfare(4), false},
            {"blowoff", snd::blowoff(), false},
            {"rengasalas", snd::rengasalas(), false},
            {"moottoriminus", snd::moottoriminus(), false},
            {"cash", snd::cash(), false},
            {"licenceplate", snd::licenceplate(), false},
            {"licenceplate2", snd::licenceplate2(), false},
            {"explosion", snd::explosion(), false},
            {"tail", snd::tail(), false},
            {"puu", snd::puu(), false},
            {"spray", snd::spray(), false},
            {"buttonpush", snd::buttonpush(), false},
            {"kissa1", snd::kissa(1), false},
            {"kissa2", snd::kissa(2), false},
            {"possu1", snd::possu(1), false},
            {"possu2", snd::possu(2), false},
            {"fire", snd::fire(), false},
            {"kumenpoltto", snd::kumenpoltto(), true},
            {"turbo", snd::turboWhistle(), true}};
}

// Adds four clips for each of the 14 bikes to the 22 above, 78 in all. The gear change is the only
// one of the four that does not loop.
std::vector<Named> everyClip() {
    std::vector<Named> all = oneShots();
    for (int bike = 0; bike < 14; ++bike) {
        snd::EngineLayers e = snd::engineLayers(bike);
        std::string b = std::to_string(bike);
        all.push_back({"idle" + b, e.idle, true});
        all.push_back({"low" + b, e.low, true});
        all.push_back({"high" + b, e.high, true});
        all.push_back({"gear" + b, e.gear, false});
    }
    return all;
}

bool sameSound(const ClipPtr& a, const ClipPtr& b) {
    if (a->samples.size() != b->samples.size()) return false;
    for (size_t i = 0; i < a->samples.size(); ++i)
        if (std::fabs(a->samples[i] - b->samples[i]) > 1e-3f) return false;
    return true;
}

float peak(const ClipPtr& c) {
    float p = 0;
    for (float v : c->samples) p = std::max(p, std::fabs(v));
    return p;
}

} // namespace

TEST(RideClips, EveryClipIsAudibleFiniteAndUnclipped) {
    for (const Named& n : everyClip()) {
        ASSERT_NE(n.clip, nullptr) << n.name;
        // The integer division gives 882 frames, which is 20 ms at 44100 frames a second.
        EXPECT_GT(n.clip->frames(), 44100 / 50) << n.name << " is long enough to hear";
        EXPECT_LT(n.clip->length(), 3.0f) << n.name;
        // Needs its own check, because the peak below would miss a NaN: std::max keeps its first
        // argument when the comparison with NaN is false.
        bool finite =
            std::all_of(n.clip->samples.begin(), n.clip->samples.end(), [](float v) { return std::isfinite(v); });
        EXPECT_TRUE(finite) << n.name;
        // The clip constructor clamps; staying below 1 means nothing was cut off.
        EXPECT_LT(peak(n.clip), 0.99f) << n.name;
        EXPECT_GT(peak(n.clip), 0.1f) << n.name;
    }
}

TEST(RideClips, OneShotsStartAndEndInSilenceAndLoopsJoin) {
    for (const Named& n : everyClip()) {
        const std::vector<float>& s = n.clip->samples;
        if (!n.loop) {
            // A clip that starts or stops away from zero makes an audible click.
            EXPECT_LT(std::fabs(s.front()), 0.01f) << n.name;
            EXPECT_LT(std::fabs(s.back()), 0.01f) << n.name;
            continue;
        }
        // The wrap from the last sample to the first is no bigger a step than the clip takes anywhere.
        float biggest = 0;
        for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
        // If the largest step inside a loop is 0.04, the step across the wrap may be at most
        // 0.042. A larger one would click on every round.
        EXPECT_LE(std::fabs(s.front() - s.back()), biggest * 1.05f) << n.name;
    }
}

TEST(RideClips, NoTwoClipsSoundTheSame) {
    std::vector<Named> all = everyClip();
    // Starting the inner index at i + 1 leaves out a clip against itself and each pair's mirror
    // image, so 78 clips make 3003 comparisons.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(sameSound(all[i].clip, all[j].clip)) << all[i].name << " and " << all[j].name;
}

// Holds whether a call builds its clip anew or hands out one it has kept.
TEST(RideClips, TheSameCallGivesTheSameSamples) {
    EXPECT_TRUE(sameSound(snd::explosion(), snd::explosion()));
    EXPECT_TRUE(sameSound(snd::engineLayers(5).high, snd::engineLayers(5).high));
}

TEST(RideClips, BikeNumbersOutsideTheRangeWrap) {
    EXPECT_TRUE(sameSound(snd::engineLayers(14).low, snd::engineLayers(0).low));
    // The remainder operator in C++ gives -1 for -1 % 14, so numbers below zero need more than a
    // plain remainder to reach bike 13.
    EXPECT_TRUE(sameSound(snd::engineLayers(-1).idle, snd::engineLayers(13).idle));
}

TEST(SoundPlayers, SoundOneHasEveryClipUnderItsOwnName) {
    Harness h([](Scene& s) { content::buildSoundPlayer(s); });
    h.frames(1);
    auto* p = h.component<game::sound1>("sound1");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(h.component<AudioSource>("sound1"), nullptr);
    // Pairs each field with the name its clip must carry, so two clips assigned to each other's
    // fields are caught although neither is null.
    struct Field {
        const char* name;
        ClipPtr clip;
    } fields[] = {{"record", p->record},
                  {"record2", p->record2},
                  {"record3", p->record3},
                  {"record4", p->record4},
                  {"blowoff", p->blowoff},
                  {"rengasalas", p->rengasalas},
                  {"moottoriminus", p->moottoriminus},
                  {"cash", p->cash},
                  {"licenceplate", p->licenceplate},
                  {"licenceplate2", p->licenceplate2},
                  {"explosion", p->explosion},
                  {"tail", p->tail},
                  {"puu", p->puu},
                  {"spray", p->spray},
                  {"buttonpush", p->buttonpush},
                  {"kissa1", p->kissa1},
                  {"kissa2", p->kissa2},
                  {"possu1", p->possu1},
                  {"possu2", p->possu2}};
    for (const Field& f : fields) {
        ASSERT_NE(f.clip, nullptr) << f.name;
        EXPECT_EQ(f.clip->name, f.name);
        EXPECT_FALSE(f.clip->samples.empty()) << f.name;
    }
    ASSERT_NE(h.component<AudioSource>("sound1")->clip, nullptr) << "the burnout loop";
    // The handler is found by its name as a string, so renaming it still compiles and only shows
    // when the message is sent.
    h.find("sound1")->sendMessage("soitaosto");
    EXPECT_TRUE(h.component<AudioSource>("sound1")->isPlaying());
}

TEST(SoundPlayers, TurboObjectCarriesItsLoopingWhistle) {
    RuntimeOptions o;
    o.store = makeMemoryStore();
    // The bike number must be in the store before the harness is made, because the scene is built
    // from these options and they are moved away with it.
    o.store->setInt("mopo", 12);
    Harness h([](Scene& s) { content::buildTurboSound(s); }, std::move(o));
    h.frames(1);
    auto* src = h.component<AudioSource>("sound4");
    ASSERT_NE(src, nullptr);
    ASSERT_NE(h.component<game::turbosound>("sound4"), nullptr);
    EXPECT_TRUE(src->loop);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip->name, "turbo");
}

TEST(SoundPlayers, FirePlayerPlaysFire) {
    Harness h([](Scene& s) { content::buildFirePlayer(s); });
    h.frames(1);
    ASSERT_NE(h.component<game::sound5>("sound5"), nullptr);
    EXPECT_EQ(h.component<game::sound5>("sound5")->fire->name, "fire");
    h.find("sound5")->sendMessage("soitafire");
    EXPECT_TRUE(h.component<AudioSource>("sound5")->isPlaying());
}

TEST(SoundPlayers, EngineLayersRideOnTheBikeAndFollowTheRevs) {
    Harness h([](Scene& s) {
        SceneObject* bike = s.createObject("mopo");
        auto* c = bike->addComponent<game::BikeControl>();
        // Switched off so that the component's own update cannot overwrite the revs and throttle
        // set by hand.
        c->setEnabled(false); // driven by hand below
        c->bikeSounds = content::buildEngineSounds(*bike, 4);
    });
    h.frames(1);
    game::BikeControl& bike = *h.component<game::BikeControl>("mopo");
    for (const char* layer : {"Idle", "Low", "High"}) {
        auto* src = h.component<AudioSource>(std::string("mopo/") + layer);
        ASSERT_NE(src, nullptr) << layer;
        EXPECT_TRUE(src->loop) << layer;
        EXPECT_TRUE(src->isPlaying()) << layer;
        // The layers already play at volume zero, so going live only has to raise the volume.
        EXPECT_FLOAT_EQ(src->volume, 0.0f) << layer << " is silent until the bike is live";
    }
    ASSERT_NE(bike.bikeSounds.switchGear, nullptr);
    // Must be the same object, not merely a similar one: the update works through the bike's
    // pointer, while the scene plays the source.
    EXPECT_EQ(bike.bikeSounds.HighEngine, h.component<AudioSource>("mopo/High"));
    // Matches the bike number the sounds were built for above.
    bike.level.mopo = 4;
    writableDrive(bike).motorRPM = 4000;
    writableDrive(bike).accel = 1;
    // Repeated without a frame in between, so that the values are read once they have settled. The
    // volume is allowed a larger remainder than the pitch.
    for (int i = 0; i < 50; ++i) game::updateEngineSound(bike);
    EXPECT_NEAR(bike.bikeSounds.HighEngine->pitch, 3.74f, 1e-5f);
    EXPECT_NEAR(bike.bikeSounds.HighEngine->volume, 0.5f, 1e-3f);
}
