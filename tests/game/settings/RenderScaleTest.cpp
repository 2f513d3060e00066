// The render scale and the shadow map size: what the store holds, what the graphics quality gives
// while the player has not chosen, and what reaches the renderer and the menu's label.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/settings/DisplaySettings.hpp"
#include "game/settings/RenderScale.hpp"
#include "game/settings/shadowsettings.hpp"

using namespace engine;

namespace {

// Runs the graphics and display behaviours in a small scene and checks the render scale at three
// places: the stored preference, the renderer's settings and the menu label. Menu owns a runtime
// with an in-memory store, loads the scene and runs enough frames for the delayed graphics value
// to arrive. Tests press the buttons by calling the components directly; after a change of quality
// they must run frames again before reading the renderer.
struct Menu {
    std::unique_ptr<Runtime> rt;

    explicit Menu(std::unique_ptr<Store> store = nullptr) {
        RuntimeOptions o;
        o.echoLog = false;
        o.store = store ? std::move(store) : makeMemoryStore();
        rt = std::make_unique<Runtime>(std::move(o));
        rt->scenes().add(0, "fixture", [](Scene& s) {
            Scene::BuildScope scope(s);
            s.createObject("Directional Light")->addComponent<Light>();
            s.createObject("Main Camera")->addComponent<Camera>();
            Canvas* c = ui::canvas(s);
            ui::text(s, "graphicstext", &c->object(), {0, 0}, {200, 50}, "", 20);
            ui::text(s, "renderscaletext", &c->object(), {0, 0}, {200, 50}, "", 20);
            s.createObject("graphics")->addComponent<game::shadowsettings>();
            s.createObject("display")->addComponent<game::DisplaySettings>();
        });
        rt->scenes().loadNow(0);
        rt->runFrames(25, 0.02); // past the 0.3 s the graphics value waits
    }
    // The runtime and its store live on while the scene is built anew, so whatever survives a
    // reload came from outside the old scene's objects. The 25 frames make 0.5 s, past the wait
    // once more.
    void reload() {
        rt->scenes().loadScene(0);
        rt->runFrames(25, 0.02);
    }
    const RenderSettings& render() { return rt->renderer().settings; }
    std::string label() { return rt->scene().findAny("renderscaletext")->getComponent<Text>()->text; }
    game::DisplaySettings* display() { return rt->scene().findAny("display")->getComponent<game::DisplaySettings>(); }
    game::shadowsettings* graphics() { return rt->scene().findAny("graphics")->getComponent<game::shadowsettings>(); }
};

// The store is filled before the runtime exists, so the behaviours meet these values at their
// first start.
std::unique_ptr<Store> storeWith(std::initializer_list<std::pair<const char*, int>> keys) {
    auto s = makeMemoryStore();
    for (auto [k, v] : keys) s->setInt(k, v);
    return s;
}

} // namespace

TEST(RenderScale, UnchosenItFollowsTheQualityAndTheShadowMapGoesWithIt) {
    Menu m;
    EXPECT_EQ(m.render().renderScale, 60);
    EXPECT_EQ(m.render().shadowMapSize, 512);
    // High keeps the highlights.
    EXPECT_FALSE(m.render().specular);
    EXPECT_EQ(m.label(), "Render scale:\n60 %");
    EXPECT_FALSE(m.rt->prefs().hasKey("renderscale")) << "a default is not a choice";
    m.graphics()->change();
    // 20 frames of 0.02 s are 0.4 s, just past the 0.3 s wait.
    m.rt->runFrames(20, 0.02);
    EXPECT_EQ(m.render().renderScale, 100);
    EXPECT_EQ(m.render().shadowMapSize, 1024);
    EXPECT_TRUE(m.render().specular);
    EXPECT_EQ(m.label(), "Render scale:\n100 %");
    m.graphics()->change();
    m.rt->runFrames(20, 0.02);
    EXPECT_EQ(m.render().renderScale, 60);
}

TEST(RenderScale, TheButtonStepsFromWhatIsInForceStoresItAndTheChoiceOutlastsTheQuality) {
    // A stored shadow of 1 is High, which gives 100 % with no scale chosen; the first press
    // therefore starts at the top step and wraps to 50.
    Menu m(storeWith({{"shadow", 1}}));
    EXPECT_EQ(m.render().renderScale, 100);
    m.display()->changerenderscale();
    EXPECT_EQ(m.rt->prefs().getInt("renderscale"), 50) << "from the top back to the bottom";
    EXPECT_EQ(m.render().renderScale, 50);
    EXPECT_EQ(m.label(), "Render scale:\n50 %");
    // Ends on 50 again on purpose: neither quality gives that value (Low 60, High 100), so the
    // checks below can tell a choice from a default.
    for (int want : {60, 75, 85, 100, 50}) {
        m.display()->changerenderscale();
        EXPECT_EQ(m.rt->prefs().getInt("renderscale"), want);
    }
    // Chosen once, it stays through a change of quality and into the next scene.
    m.graphics()->change();
    m.rt->runFrames(20, 0.02);
    EXPECT_EQ(m.render().renderScale, 50);
    m.reload();
    EXPECT_EQ(m.render().renderScale, 50);
    EXPECT_EQ(m.label(), "Render scale:\n50 %");
}

TEST(RenderScale, AStoredValueOutOfRangeIsReadAsTheNearestAllowedOne) {
    struct Case {
        int stored, inForce, afterPress;
    };
    // Values are held to 50..100 but not rounded to a step: 70 stays 70, and a press goes to the
    // next step above, 75. 500 counts as 100, so its press wraps to 50, and 30 counts as 50, so
    // its press gives 60.
    for (Case c : {Case{30, 50, 60}, Case{500, 100, 50}, Case{-7, 50, 60}, Case{70, 70, 75}, Case{85, 85, 100}}) {
        Menu m(storeWith({{"renderscale", c.stored}}));
        EXPECT_EQ(m.render().renderScale, c.inForce) << c.stored;
        m.display()->changerenderscale();
        EXPECT_EQ(m.rt->prefs().getInt("renderscale"), c.afterPress) << c.stored;
    }
}
