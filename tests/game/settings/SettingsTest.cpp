// The graphics, sound and music switches, the music rotation and the frame-rate read-out in a
// small scene that has what the behaviours look for by name.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/settings/FPSDisplay.hpp"
#include "game/settings/MusicVolume.hpp"
#include "game/settings/musat.hpp"
#include "game/settings/mutesound.hpp"
#include "game/settings/shadowsettings.hpp"

using namespace engine;

namespace {

// Loads a small scene whose objects carry the names the settings behaviours look for, then checks
// what they do to the light, the camera, the music source, the master volume and the button
// labels. World owns the clips, the runtime and the store; its constructor builds the scene and
// runs it past the graphics delay. Tests call a behaviour's method as a button press would and
// compare the stored number with the effect. A reload rebuilds the scene over the same store,
// which shows what the next scene takes from it.
ClipPtr clip(const char* name) { return makeClip(name, std::vector<float>(100, 0.0f)); }

struct World {
    // Kept as members so that a test can tell which clip is playing by comparing with these, also
    // after the scene has been rebuilt from them.
    ClipPtr own = clip("own"), m1 = clip("musa1"), m2 = clip("musa2"), m3 = clip("musa3");
    std::unique_ptr<Runtime> rt;

    explicit World(std::unique_ptr<Store> store = nullptr) {
        RuntimeOptions o;
        o.echoLog = false;
        o.store = store ? std::move(store) : makeMemoryStore();
        rt = std::make_unique<Runtime>(std::move(o));
        // The builder holds this World's address and runs again at a reload, so a World must not
        // be moved while its runtime lives.
        rt->scenes().add(0, "fixture", [this](Scene& s) { build(s); });
        rt->scenes().loadNow(0);
        rt->runFrames(25, 0.02); // past the 0.3 s the graphics value waits
    }
    void reload() {
        rt->scenes().loadScene(0);
        rt->runFrames(25, 0.02);
    }

    void build(Scene& s) {
        Scene::BuildScope scope(s);
        // Soft shadows and a far clip of 900 differ from what Low gives (none and 100), so a
        // behaviour that did nothing would be noticed.
        s.createObject("Directional Light")->addComponent<Light>()->shadows = LightShadows::Soft;
        s.createObject("Main Camera")->addComponent<Camera>()->farClipPlane = 900;
        SceneObject* m = s.createObject("musat");
        auto* a = m->addComponent<AudioSource>();
        a->clip = own;
        // The scene's own loudness; the music volume percentages are taken of this 0.3.
        a->volume = 0.3f;
        auto* p = m->addComponent<game::musat>();
        p->musa1 = m1;
        p->musa2 = m2;
        p->musa3 = m3;
        Canvas* c = ui::canvas(s);
        ui::text(s, "graphicstext", &c->object(), {0, 0}, {200, 50}, "", 20);
        s.createObject("graphics")->addComponent<game::shadowsettings>();
        // One component serves both switches: ismusic 0 makes it the sound switch, 1 the music
        // switch.
        for (auto [name, music, text] :
             {std::tuple{"soundbutton", 0, "Mute: Off"}, std::tuple{"musicbutton", 1, "Music: on"}}) {
            Button* b = ui::button(s, name, &c->object(), {0, 0}, {200, 50}, text);
            b->object().addComponent<game::mutesound>()->ismusic = music;
        }
        ui::button(s, "musicvolumebutton", &c->object(), {0, 0}, {200, 50}, "Music volume")
            ->object()
            .addComponent<game::MusicVolume>();
    }

    Scene& scene() { return rt->scene(); }
    Store& prefs() { return rt->prefs(); }
    Light* light() { return scene().find("Directional Light")->getComponent<Light>(); }
    Camera* camera() { return scene().find("Main Camera")->getComponent<Camera>(); }
    AudioSource* music() { return scene().find("musat")->getComponent<AudioSource>(); }
    template <class T>
    T* on(const char* name) {
        return scene().findAny(name)->getComponent<T>();
    }
    // Reads the text from the button's first child, so it depends on the label being that child.
    std::string label(const char* button) {
        return scene().findAny(button)->transform().getChild(0)->object().getComponent<Text>()->text;
    }
};

} // namespace

// The stored "musa" names the track for the next scene, not the one playing. The first scene plays
// its own clip and stores 2, the next plays musa2 and stores 3, then musa3 and 1, then musa1.
TEST(Settings, AFreshStoreIsLowWithSoundAndTheScenesOwnMusicThenMusa2) {
    World w;
    EXPECT_EQ(w.prefs().getInt("shadow"), 0);
    EXPECT_EQ(w.light()->shadows, LightShadows::None);
    EXPECT_FLOAT_EQ(w.camera()->farClipPlane, 100);
    EXPECT_EQ(w.scene().findAny("graphicstext")->getComponent<Text>()->text, "Graphics:\nLow");
    EXPECT_FLOAT_EQ(w.rt->audio().masterVolume(), 1.0f);
    EXPECT_EQ(w.music()->clip, w.own);
    EXPECT_TRUE(w.music()->isPlaying());
    EXPECT_EQ(w.prefs().getInt("musa"), 2);
    w.reload();
    EXPECT_EQ(w.music()->clip, w.m2);
    EXPECT_EQ(w.prefs().getInt("musa"), 3);
    w.reload();
    EXPECT_EQ(w.music()->clip, w.m3);
    EXPECT_EQ(w.prefs().getInt("musa"), 1);
    w.reload();
    EXPECT_EQ(w.music()->clip, w.m1);
}

TEST(Settings, AStoredMusa3PlaysMusa3AndStores1) {
    auto store = makeMemoryStore();
    store->setInt("musa", 3);
    World w(std::move(store));
    EXPECT_EQ(w.music()->clip, w.m3);
    EXPECT_EQ(w.prefs().getInt("musa"), 1);
}

TEST(Settings, GraphicsHighGivesShadowsAndTheFarClipAfterAThirdOfASecond) {
    World w;
    w.on<game::shadowsettings>("graphics")->change();
    EXPECT_EQ(w.prefs().getInt("shadow"), 1);
    EXPECT_EQ(w.scene().findAny("graphicstext")->getComponent<Text>()->text, "Graphics:\nHigh");
    // The preference and label change at once, the light later: 10 frames are 0.2 s, too early,
    // and 10 more make 0.4 s.
    w.rt->runFrames(10, 0.02);
    EXPECT_EQ(w.light()->shadows, LightShadows::None) << "applied only 0.3 s after the change";
    w.rt->runFrames(10, 0.02);
    EXPECT_EQ(w.light()->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(w.camera()->farClipPlane, 300);
    // The next scene comes up on High too.
    w.reload();
    EXPECT_EQ(w.light()->shadows, LightShadows::Soft);
}

TEST(Settings, MusicStoredOffShowsOffAndOnePressTurnsItOn) {
    auto store = makeMemoryStore();
    // The stored value counts the muting, so 1 means the music is off and the press brings it back
    // to 0.
    store->setInt("musamutella", 1);
    World w(std::move(store));
    EXPECT_FALSE(w.music()->isPlaying());
    EXPECT_EQ(w.label("musicbutton"), "Music: off");
    w.on<game::mutesound>("musicbutton")->changevoice();
    EXPECT_TRUE(w.music()->isPlaying());
    EXPECT_EQ(w.label("musicbutton"), "Music: on");
    EXPECT_EQ(w.prefs().getInt("musamutella"), 0);
}

TEST(Settings, TheSoundSwitchMutesEverythingAndTheNextSceneStaysMuted) {
    World w;
    w.on<game::mutesound>("soundbutton")->changevoice();
    EXPECT_FLOAT_EQ(w.rt->audio().masterVolume(), 0.0f);
    EXPECT_EQ(w.label("soundbutton"), "Mute: On");
    EXPECT_EQ(w.prefs().getInt("ismuted"), 1);
    // Put back to full by hand, so that silence after the reload can come only from the stored
    // switch and not from a volume left over in the audio.
    w.rt->audio().setMasterVolume(1);
    w.reload();
    EXPECT_FLOAT_EQ(w.rt->audio().masterVolume(), 0.0f);
    EXPECT_EQ(w.label("soundbutton"), "Mute: On");
    w.on<game::mutesound>("soundbutton")->changevoice();
    EXPECT_FLOAT_EQ(w.rt->audio().masterVolume(), 1.0f);
    EXPECT_EQ(w.label("soundbutton"), "Mute: Off");
}

TEST(FrameRate, A60HzFrameTimeReadSteadilyShows16Point7Ms) {
    RuntimeOptions o;
    o.echoLog = false;
    Runtime rt(std::move(o));
    game::FPSDisplay* fps = nullptr;
    rt.scenes().add(0, "fps", [&](Scene& s) { fps = s.createObject("FPSDisplay")->addComponent<game::FPSDisplay>(); });
    rt.scenes().loadNow(0);
    // One frame is 1000 / 60 = 16.67 ms, shown as 16.7. The 200 frames, about 3.3 s, give the
    // read-out time to settle.
    rt.runFrames(200, 1.0 / 60.0);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->label(), "16.7 ms (60 fps)");
}

TEST(Settings, MusicVolumeStepsDownAndRoundIsStoredAndHeldByTheNextScene) {
    World w;
    EXPECT_FLOAT_EQ(w.music()->volume, 0.3f) << "a fresh store: the scene's own loudness";
    EXPECT_EQ(w.label("musicvolumebutton"), "Music volume:\n100 %");
    auto* button = w.on<game::MusicVolume>("musicvolumebutton");
    const int steps[] = {80, 60, 40, 20, 100, 80};
    for (int percent : steps) {
        button->changemusicvolume();
        EXPECT_EQ(w.prefs().getInt("musicvolume"), percent);
        // The percentage applies to the scene's 0.3, not to the last volume: 80 gives 0.24 and 60
        // gives 0.18. Were it applied to the last volume, the steps would compound and 100 would
        // not return to 0.3.
        EXPECT_NEAR(w.music()->volume, 0.3f * percent / 100, 1e-6f) << percent;
        EXPECT_EQ(w.label("musicvolumebutton"), "Music volume:\n" + std::to_string(percent) + " %");
    }
    // Muting and unmuting the music leaves its loudness alone.
    w.on<game::mutesound>("musicbutton")->changevoice();
    w.on<game::mutesound>("musicbutton")->changevoice();
    EXPECT_NEAR(w.music()->volume, 0.24f, 1e-6f);
    // The rebuilt source starts at 0.3 again, so 0.24 shows the stored 80 % applied once.
    w.reload();
    EXPECT_NEAR(w.music()->volume, 0.24f, 1e-6f) << "the next scene plays it as quiet";
    EXPECT_EQ(w.label("musicvolumebutton"), "Music volume:\n80 %");
}

TEST(Settings, AMusicVolumeFromOutsideTheStepsIsTakenToTheNearest) {
    struct Case {
        // 55 lies 5 from 60 and 15 from 40, so it is heard as 60. The lowest step is 20, so a
        // stored 0 does not silence the music.
        int stored, heard;
    } cases[] = {{-5, 20}, {0, 20}, {55, 60}, {100, 100}, {1000, 100}};
    for (const Case& c : cases) {
        auto store = makeMemoryStore();
        store->setInt("musicvolume", c.stored);
        World w(std::move(store));
        EXPECT_NEAR(w.music()->volume, 0.3f * c.heard / 100, 1e-6f) << c.stored;
    }
}
