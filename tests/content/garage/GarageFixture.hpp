#pragma once
// The real garage (scene 0) in a headless world, and a player's hands: click a button by its
// name the way a mouse does, press keys, read texts and where panels are.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/GarageUi.hpp"

namespace garagefixture {

class Garage {
public:
    // A garage on `store` (a fresh in-memory one when null), loaded and started.
    explicit Garage(std::unique_ptr<engine::Store> store = nullptr)
        : Garage(engine::RuntimeOptions{}, std::move(store)) {}
    Garage(engine::RuntimeOptions o, std::unique_ptr<engine::Store> store) {
        o.echoLog = false;
        o.store = store ? std::move(store) : engine::makeMemoryStore();
        runtime = std::make_unique<engine::Runtime>(std::move(o));
        content::registerContent(*runtime);
        runtime->scenes().loadNow(0);
        frames(3);
    }

    std::unique_ptr<engine::Runtime> runtime;

    engine::Scene& scene() { return runtime->scene(); }
    engine::Store& prefs() { return runtime->prefs(); }
    int sceneIndex() { return runtime->scenes().activeIndex(); }
    void frames(int n) { runtime->runFrames(n, 1.0 / 60.0); }
    // By name, or "object/child/..." below the first object of that name.
    engine::SceneObject* find(const std::string& name) {
        size_t slash = name.find('/');
        if (slash == std::string::npos) return scene().findAny(name);
        engine::SceneObject* o = scene().findAny(name.substr(0, slash));
        engine::Transform* t = o ? o->transform().find(name.substr(slash + 1)) : nullptr;
        return t ? &t->object() : nullptr;
    }

    // Loads the garage again, as coming back from a ride does.
    void reload() {
        runtime->scenes().loadScene(0);
        frames(3);
    }

    // A mouse click in the middle of the named button. Fails the test when the button is not
    // on screen, is covered by another panel or cannot be pressed.
    void click(const std::string& name) {
        engine::SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << "no button " << name;
        auto* sel = o->getComponent<engine::Selectable>();
        ASSERT_NE(sel, nullptr) << name << " is not a widget";
        frames(1); // laid out where it is now
        auto* rect = o->getComponent<engine::UiRect>();
        ASSERT_TRUE(rect && rect->laidOut()) << name << " is not on the canvas";
        const engine::Rect& r = rect->screenRect();
        engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x <= 1280 && at.y <= 720) << name << " is off screen";
        ASSERT_EQ(runtime->gui().widgetAt(at), sel) << name << " is covered or not pressable there";
        ASSERT_TRUE(sel->isInteractable()) << name << " cannot be pressed";
        runtime->input().pointerDown(0, at);
        frames(1);
        runtime->input().pointerUp(0, at);
        frames(2);
    }

    // A mouse click that lets the world run only the frame the click lands in: what the button
    // stored is seen before a scene it loads starts.
    void clickOnly(const std::string& name) {
        engine::SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << "no button " << name;
        frames(1);
        auto* rect = o->getComponent<engine::UiRect>();
        ASSERT_TRUE(rect && rect->laidOut()) << name << " is not on the canvas";
        const engine::Rect& r = rect->screenRect();
        engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        ASSERT_EQ(runtime->gui().widgetAt(at), o->getComponent<engine::Selectable>()) << name << " is covered";
        runtime->input().pointerDown(0, at);
        frames(1);
        runtime->input().pointerUp(0, at);
        frames(1);
    }

    // The named button's click without a pointer (for worlds whose window feeds the mouse).
    void press(const std::string& name) {
        engine::SceneObject* o = find(name);
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << "no button " << name;
        b->click();
        frames(2);
    }

    // A key pressed and let go.
    void key(engine::Key k) {
        runtime->input().setKey(k, true);
        frames(1);
        runtime->input().setKey(k, false);
        frames(1);
    }

    std::string text(const std::string& name) { return game::garageui::textOf(scene(), name); }
    std::string childText(const std::string& parent, const std::string& child) {
        engine::SceneObject* o = find(parent);
        engine::Transform* c = o ? o->transform().find(child) : nullptr;
        auto* t = c ? c->object().getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : std::string("<none>");
    }
    bool clickable(const std::string& name) { return game::garageui::clickable(scene(), name); }
    // A panel is open when it sits on the screen, not at one of the parking spots far off it.
    bool open(const std::string& name) {
        engine::SceneObject* o = find(name);
        return o && o->transform().localPosition().x < 5000;
    }
    // The number a stat bar shows.
    float bar(const std::string& name) {
        engine::SceneObject* o = find(name);
        auto* s = o ? o->getComponent<engine::Slider>() : nullptr;
        return s ? s->value() : -1;
    }
    int bikeOnShow() { return game::garageui::bikeOnShow(scene()); }

    // Puts bike `n` on the turntable with the arrows, as a player would.
    void showBike(int n) {
        for (int i = 0; i < 14 && bikeOnShow() != n; ++i) click("nextbike");
        ASSERT_EQ(bikeOnShow(), n);
    }
};

} // namespace garagefixture
