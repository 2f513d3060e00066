/*
 * Checks which sounds the players start, cut or leave running by listening to the mixed output.
 * Each clip is a constant level, so the last rendered sample shows what is playing. Tests send
 * operations by name to a fresh Player, then read heard() for the mix and the AudioSource for
 * loop, pitch and playing state. Frames are run only where time matters, at 0.02 s each. For
 * random choices, a second generator with the same seed predicts the draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Harness.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "game/bike/sound1.hpp"
#include "game/bike/sound5.hpp"

using namespace engine;

namespace {

// Every clip is a steady level of its own, so what the mix holds tells which clips play: one
// clip gives its level, two playing together give the sum.
ClipPtr level(const char* name, float value, float seconds = 1.0f) {
    // The length is seconds times 44100 samples, so the half-second scrape has 22050. The cast
    // drops any fraction of a sample.
    return makeClip(name, std::vector<float>(static_cast<size_t>(seconds * 44100), value));
}

// The source's own clip gets 0.011, clear of the 0.01 grid used for the others, so it cannot be
// mistaken for one of them.
void buildPlayer(Scene& s) {
    SceneObject* o = s.createObject("sound1");
    o->addComponent<AudioSource>()->clip = level("own", 0.011f);
    auto* p = o->addComponent<game::sound1>();
    p->explosion = level("explosion", 0.02f);
    p->licenceplate = level("licenceplate", 0.03f);
    // Shorter than the rest, so that the restart test can watch it end within a few frames.
    p->licenceplate2 = level("licenceplate2", 0.04f, 0.5f);
    p->rengasalas = level("rengasalas", 0.05f);
    p->record = level("record", 0.06f);
    p->record2 = level("record2", 0.07f);
    p->record3 = level("record3", 0.08f);
    p->record4 = level("record4", 0.09f);
    p->blowoff = level("blowoff", 0.10f);
    p->cash = level("cash", 0.11f);
    p->moottoriminus = level("moottoriminus", 0.12f);
    p->buttonpush = level("buttonpush", 0.13f);
    p->spray = level("spray", 0.14f);
    p->puu = level("puu", 0.15f);
    p->tail = level("tail", 0.16f);
    p->kissa1 = level("kissa1", 0.17f);
    p->kissa2 = level("kissa2", 0.18f);
    p->possu1 = level("possu1", 0.19f);
    p->possu2 = level("possu2", 0.20f);
}

struct Player {
    Harness h{buildPlayer};
    // One frame runs first, so the tests act on a scene that has already started.
    Player() { h.frames(1); }

    AudioSource& source() { return *h.component<AudioSource>("sound1"); }
    game::sound1& player() { return *h.component<game::sound1>("sound1"); }
    void send(const char* op) { h.find("sound1")->sendMessage(op); }
    // The mix once start and stop ramps have settled; no frame runs, so nothing else moves.
    float heard() {
        // Called by hand because no frame runs here. Only the final sample is read, since earlier
        // ones may still lie on a volume ramp.
        h.runtime.audio().afterUpdate();
        std::vector<float> out = h.runtime.audio().render(1500);
        return out.back();
    }
};

// Far below the smallest gap between two clip levels, 0.009, so neighbouring clips cannot pass for
// each other.
constexpr float Tol = 1e-4f;

} // namespace

TEST(sound1, PlainOperationsCutWhatPlaysAndPlayTheirClipOnce) {
    struct Case {
        const char* op;
        float clip;
    } cases[] = {{"soitapauke", 0.02f},   {"soitarengas", 0.05f},     {"soitablowoff", 0.10f}, {"soitaosto", 0.11f},
                 {"soitaalennus", 0.12f}, {"soitabuttonpush", 0.13f}, {"soitaspray", 0.14f},   {"soitapuu", 0.15f}};
    for (const Case& c : cases) {
        Player p;
        // Looping, double pitch and a running clip are what an earlier sound could leave behind;
        // the operation has to clear all three. For soitapauke the mix must read 0.02, not 0.031
        // with the old clip still in it.
        p.source().loop = true;
        p.source().pitch = 2;
        p.source().play(); // the source's own clip, looping
        ASSERT_NEAR(p.heard(), 0.011f, Tol);
        p.send(c.op);
        EXPECT_NEAR(p.heard(), c.clip, Tol) << c.op << ": only its clip is heard";
        EXPECT_FALSE(p.source().loop) << c.op;
        EXPECT_FLOAT_EQ(p.source().pitch, 1.0f) << c.op;
    }
}

TEST(sound1, BlowoffRaisesTheVolumeToFull) {
    Player p;
    // Left at 0.3, the clip would be heard at 0.03 instead of 0.10.
    p.source().volume = 0.3f;
    p.send("soitablowoff");
    EXPECT_FLOAT_EQ(p.source().volume, 1.0f);
    EXPECT_NEAR(p.heard(), 0.10f, Tol);
}

TEST(sound1, ScrapesOnlyStartInSilence) {
    struct Case {
        const char* op;
        float clip;
    } cases[] = {{"soitalicence2", 0.04f}, {"soitalicence", 0.03f}};
    for (const Case& c : cases) {
        Player p;
        p.send("soitapauke");
        // The request must be dropped, not mixed in: soitalicence2 over the bang would give 0.06,
        // and replacing it would give 0.04.
        p.send(c.op);
        EXPECT_NEAR(p.heard(), 0.02f, Tol) << c.op << " must not interrupt the bang";
        p.source().stop();
        p.send(c.op);
        EXPECT_NEAR(p.heard(), c.clip, Tol) << c.op << " plays when nothing does";
    }
}

TEST(sound1, TailScrapeAskedEveryStepIsNotRestarted) {
    // The bike asks for the half-second scrape on every step it drags; asked for 15 steps
    // (0.3 s), it must still end half a second after it began.
    Player p;
    for (int i = 0; i < 15; ++i) {
        p.send("soitalicence2");
        p.h.frames(1);
    }
    EXPECT_TRUE(p.source().isPlaying());
    // If each request restarted the clip, the last one at 0.28 s would keep it going until 0.78 s,
    // and the check below would fail.
    p.h.frames(12); // 0.54 s since the first request
    EXPECT_FALSE(p.source().isPlaying());
}

TEST(sound1, LopetatailStopsTheScrape) {
    Player p;
    p.send("soitalicence2");
    // Set by hand so that the test can see lopetatail clear it; a loop flag left on would carry
    // over to the next sound.
    p.source().loop = true;
    p.send("lopetatail");
    EXPECT_FALSE(p.source().isPlaying());
    EXPECT_FALSE(p.source().loop);
    EXPECT_NEAR(p.heard(), 0.0f, Tol);
}

TEST(sound1, EnnatysPlaysTheFanfareOfTheDrawnNumber) {
    // 1 -> record2, 2 -> record, 3 -> record3, 0 and 4 -> record4
    const float byDraw[] = {0.09f, 0.07f, 0.06f, 0.08f, 0.09f};
    std::set<int> seen;
    // Tries seeds until all five draws have come up, and gives up after 60. The final check then
    // fails if a fanfare was left untested.
    for (std::uint64_t seed = 1; seed <= 60 && seen.size() < 5; ++seed) {
        Player p;
        p.send("soitapauke");
        p.h.runtime.random().setSeed(seed);
        // The copy draws the same number as the player only if nothing else uses the shared
        // generator between setSeed and the message. The upper bound is exclusive, so draws run
        // from 0 to 4.
        Random copy(seed);
        int draw = copy.range(0, 5);
        seen.insert(draw);
        p.send("soitaennatys");
        // Only the fanfare may be heard: a draw of 1 gives 0.07, where a bang still playing would
        // make it 0.09.
        EXPECT_NEAR(p.heard(), byDraw[draw], Tol) << "seed " << seed << " drew " << draw;
    }
    EXPECT_EQ(seen.size(), 5u) << "the seeds tried cover every draw";
}

TEST(sound1, AnimalsPickByACoinAndPlayOverWhatPlays) {
    struct Case {
        const char* op;
        float onOne, onZero;
    } cases[] = {{"soitakissa", 0.17f, 0.18f}, {"soitapossu", 0.19f, 0.20f}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
            Player p;
            p.send("soitapauke");
            p.source().pitch = 1.5f;
            p.h.runtime.random().setSeed(seed);
            Random copy(seed);
            int draw = copy.range(0, 2);
            seen.insert(draw);
            p.send(c.op);
            float clip = draw == 1 ? c.onOne : c.onZero;
            // The animal is added to the bang, so a draw of 1 for soitakissa gives 0.02 + 0.17 =
            // 0.19. The pitch still goes back to 1.
            EXPECT_NEAR(p.heard(), 0.02f + clip, Tol) << c.op << " seed " << seed << ": the bang goes on";
            EXPECT_FLOAT_EQ(p.source().pitch, 1.0f);
        }
        EXPECT_EQ(seen.size(), 2u);
    }
}

TEST(sound1, TailPlaysOnlyInSilenceWithoutStopping) {
    Player p;
    p.source().loop = true;
    p.source().pitch = 2;
    p.send("soitatail");
    EXPECT_FALSE(p.source().loop);
    EXPECT_FLOAT_EQ(p.source().pitch, 1.0f);
    EXPECT_NEAR(p.heard(), 0.16f, Tol);
    p.source().stop();
    p.send("soitapauke");
    // The bang is still playing, so this request is ignored; mixing it in would give 0.18.
    p.send("soitatail");
    EXPECT_NEAR(p.heard(), 0.02f, Tol);
}

TEST(sound1, PaukkuAddsTheBangAndTouchesNothingElse) {
    Player p;
    p.send("soitarengas");
    p.source().pitch = 1.0f;
    // Looping is switched on after soitarengas so that a change made by soitapaukku would show.
    // The mix of 0.07 is the running clip plus the bang.
    p.source().loop = true;
    p.send("soitapaukku");
    EXPECT_TRUE(p.source().loop);
    EXPECT_NEAR(p.heard(), 0.05f + 0.02f, Tol);
}

TEST(sound1, KumenpolttoLoopsTheOwnClipUntilStopped) {
    Player p;
    p.source().pitch = 0.5f;
    p.send("soitakumenpoltto");
    EXPECT_TRUE(p.source().loop);
    EXPECT_FLOAT_EQ(p.source().pitch, 1.0f);
    EXPECT_NEAR(p.heard(), 0.011f, Tol);
    // 60 frames are 1.2 s, so a clip of one second still playing must have looped.
    p.h.frames(60); // past the clip's second
    EXPECT_TRUE(p.source().isPlaying());
    p.send("lopetakumenpoltto");
    EXPECT_FALSE(p.source().isPlaying());
    EXPECT_FALSE(p.source().loop);
}

TEST(sound1, IdlesoundsStartsTheLoopASecondLater) {
    Player p;
    p.send("idlesounds");
    // 45 frames are 0.9 s, just before the delay ends, and the next ten reach 1.1 s, just after
    // it.
    p.h.frames(45);
    EXPECT_FALSE(p.source().isPlaying());
    p.h.frames(10);
    EXPECT_TRUE(p.source().isPlaying());
    EXPECT_TRUE(p.source().loop);
}

TEST(sound1, EveryOperationIsReachableByName) {
    Player p;
    std::vector<std::string> names = p.player().messages()->names();
    // Messages are looked up by text, so the compiler cannot notice an operation left out of the
    // table; this list can.
    for (const char* op :
         {"soitapauke", "soitalicence2", "soitalicence", "lopetatail", "soitarengas", "soitaennatys", "soitablowoff",
          "soitaosto", "soitaalennus", "soitabuttonpush", "soitaspray", "soitapuu", "soitatail", "soitapaukku",
          "soitakissa", "soitapossu", "soitakumenpoltto", "lopetakumenpoltto", "idlesounds"})
        EXPECT_NE(std::find(names.begin(), names.end(), op), names.end()) << op;
}

TEST(sound1, WithoutASourceOrClipsNothingHappens) {
    Harness h([](Scene& s) { s.createObject("sound1")->addComponent<game::sound1>(); });
    h.frames(1);
    SceneObject* o = h.find("sound1");
    // Goes through the player's own table, so operations added later are covered too. The first
    // round has no source, the second has one but no clips.
    for (const std::string& op : o->getComponent<game::sound1>()->messages()->names()) o->sendMessage(op);
    // 1.2 s is long enough for the delayed start of idlesounds to come due as well.
    h.frames(60);
    o->addComponent<AudioSource>();
    for (const std::string& op : o->getComponent<game::sound1>()->messages()->names()) o->sendMessage(op);
    h.frames(60);
    EXPECT_FALSE(o->getComponent<AudioSource>()->isPlaying());
}

TEST(sound5, SoitafirePlaysTheFireOnce) {
    Harness h([](Scene& s) {
        SceneObject* o = s.createObject("sound5");
        o->addComponent<AudioSource>();
        o->addComponent<game::sound5>()->fire = level("fire", 0.3f, 0.2f);
    });
    h.frames(1);
    h.find("sound5")->sendMessage("soitafire");
    auto* src = h.component<AudioSource>("sound5");
    EXPECT_TRUE(src->isPlaying());
    // 12 frames are 0.24 s, just past the 0.2 s clip.
    h.frames(12);
    EXPECT_FALSE(src->isPlaying()) << "played once, not looped";
}
