// The bindings table: what a rebinding replaces, what it clashes with, what the store keeps
// and what a damaged store entry costs, and the lean keys Input reads through it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Runtime.hpp"
#include "engine/input/Bindings.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/Store.hpp"

using namespace engine;

TEST(Bindings, DefaultsCoverEveryActionWithoutAClash) {
    Bindings b;
    EXPECT_TRUE(b.conflicts().empty());
    for (int i = 0; i < kActionCount; ++i) {
        Action a = static_cast<Action>(i);
        EXPECT_NE(b[a].key, Key::None) << actionLabel(a);
        EXPECT_FALSE(actionId(a).empty());
    }
    EXPECT_EQ(b[Action::Throttle].key, Key::Right);
    EXPECT_EQ(b[Action::Throttle].alt, Key::D);
    EXPECT_EQ(b[Action::Screenshot].key, Key::F12);
}

TEST(Bindings, ARebindingReplacesBothKeysAndNamesTheActionsItClashesWith) {
    Bindings b;
    EXPECT_TRUE(b.bindKey(Action::Throttle, Key::K).empty());
    EXPECT_EQ(b.keys(Action::Throttle), std::vector<Key>{Key::K}) << "D and Right no longer throttle";

    // Q is gear down's: both keep it until the player changes one, and the clash is listed.
    std::vector<Action> clash = b.bindKey(Action::Backfire, Key::Q);
    ASSERT_EQ(clash, std::vector<Action>{Action::GearDown});
    auto all = b.conflicts();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].a, Action::GearDown);
    EXPECT_EQ(all[0].b, Action::Backfire);
    EXPECT_FALSE(all[0].onPad);
    EXPECT_TRUE(b.conflicted(Action::Backfire));
    EXPECT_FALSE(b.conflicted(Action::Throttle));

    // A clash with a default's second key counts too (W leans back), and so does one on the pad.
    EXPECT_EQ(b.bindKey(Action::Reset, Key::W), std::vector<Action>{Action::LeanBack});
    EXPECT_EQ(b.bindButton(Action::Pause, GamepadButton::Y), std::vector<Action>{Action::GearUp});
    bool padClash = false;
    for (const BindingConflict& c : b.conflicts()) padClash = padClash || (c.onPad && c.b == Action::Pause);
    EXPECT_TRUE(padClash);

    b.resetToDefaults();
    EXPECT_EQ(b, Bindings::defaults(PadStyle::Generic));
    EXPECT_TRUE(b.conflicts().empty());
}

// The motorbike's and the bicycle's actions never meet in one scene: a key on both is no clash,
// while the screenshot key, heard everywhere, clashes with either.
TEST(Bindings, AClashNeedsTwoActionsHeardInOneScene) {
    Bindings b;
    EXPECT_EQ(b[Action::StuntHold].key, Key::D) << "the motorbike's throttle has D too";
    EXPECT_EQ(b[Action::SteerRight].key, Key::Right);
    EXPECT_EQ(actionGroup(Action::Throttle), ActionGroup::Motorbike);
    EXPECT_EQ(actionGroup(Action::Pedal), ActionGroup::Bicycle);

    EXPECT_TRUE(b.bindKey(Action::Jump, Key::E).empty()) << "gear up has E, on the motorbike only";
    EXPECT_EQ(b.bindKey(Action::Wheelie, Key::R), std::vector<Action>{Action::Upright});
    EXPECT_EQ(b.bindKey(Action::Sprint, Key::F12), std::vector<Action>{Action::Screenshot});
    EXPECT_EQ(b.bindKey(Action::Reset, Key::F12), std::vector<Action>{Action::Screenshot});
    EXPECT_EQ(b.conflicts().size(), 3u);

    // Each page of the panel lists its own actions once, the screenshot with the motorbike's.
    std::vector<Action> bike = actionsOf(ActionGroup::Motorbike), cycle = actionsOf(ActionGroup::Bicycle);
    EXPECT_EQ(bike.size() + cycle.size(), static_cast<size_t>(kActionCount));
    EXPECT_NE(std::find(bike.begin(), bike.end(), Action::Screenshot), bike.end());
    EXPECT_NE(std::find(cycle.begin(), cycle.end(), Action::StuntManual), cycle.end());
}

TEST(Bindings, TheStoreKeepsTheRebindingAndForgetBringsTheDefaultsBack) {
    auto store = makeMemoryStore();
    Bindings b;
    b.bindKey(Action::Throttle, Key::K);
    b.bindButton(Action::Brake, GamepadButton::X);
    b.save(*store);
    EXPECT_EQ(store->getString("controls.throttle.key"), "K");

    Bindings read;
    read.load(*store);
    EXPECT_EQ(read, b);

    // A damaged name costs that entry its rebinding, not the action its key.
    store->setString("controls.brake.key", "no such key");
    store->setString("controls.gearup.pad", "Trigger9");
    Bindings damaged;
    damaged.load(*store);
    EXPECT_EQ(damaged[Action::Brake].key, Key::Left);
    EXPECT_EQ(damaged[Action::GearUp].button, GamepadButton::Y);
    EXPECT_EQ(damaged[Action::Throttle].key, Key::K);

    Bindings::forget(*store);
    for (const StoreEntry& e : store->entries()) EXPECT_NE(e.key.rfind("controls.", 0), 0u) << e.key;
    Bindings fresh;
    fresh.load(*store);
    EXPECT_EQ(fresh, Bindings::defaults(PadStyle::Generic));
}

TEST(Bindings, ANintendoPadKeepsThrottleOnTheSameThumbButtonAndLabelsFollowThePad) {
    Bindings b;
    b.setPadStyle(PadStyle::Nintendo);
    EXPECT_EQ(b[Action::Throttle].altButton, GamepadButton::B) << "SDL reports Nintendo pads by label";
    EXPECT_EQ(b[Action::GearUp].button, GamepadButton::X);
    EXPECT_EQ(buttonLabel(GamepadButton::A, PadStyle::PlayStation), "Cross");
    EXPECT_EQ(buttonLabel(GamepadButton::Start, PadStyle::Nintendo), "+");

    // A pad button the player chose stays when another kind of pad comes in.
    b.bindButton(Action::Trick1, GamepadButton::DpadUp);
    b.setPadStyle(PadStyle::Xbox);
    EXPECT_EQ(b[Action::Trick1].button, GamepadButton::DpadUp);
}

TEST(Bindings, InputLeansByTheBoundKeysAndTheWorldLoadsThemFromItsStore) {
    auto store = makeMemoryStore();
    Bindings chosen;
    chosen.bindKey(Action::LeanBack, Key::I);
    chosen.bindKey(Action::LeanForward, Key::K);
    chosen.save(*store);

    RuntimeOptions o;
    o.echoLog = false;
    o.headless = true;
    o.store = std::move(store);
    Runtime rt(std::move(o));
    Input& in = rt.input();
    EXPECT_EQ(in.bindings[Action::LeanBack].key, Key::I);

    in.setKey(Key::I, true);
    in.advance(0.5f);
    EXPECT_EQ(in.leanKeys(), 1);
    EXPECT_LT(in.emulatedTilt(), 0.0f) << "leaning back tips the emulated phone back";
    in.beginFrame();
    in.setKey(Key::I, false);
    in.beginFrame();
    in.setKey(Key::Up, true);
    in.advance(0.02f);
    EXPECT_EQ(in.leanKeys(), 0) << "Up no longer leans once lean back is on I";
    in.beginFrame();
    in.setKey(Key::Up, false);
    in.beginFrame();
    in.setKey(Key::K, true);
    in.advance(0.02f);
    EXPECT_EQ(in.leanKeys(), -1);
}

TEST(Bindings, KeyNamesReadBack) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
        GamepadButton g;
        ASSERT_TRUE(buttonFromName(buttonName(static_cast<GamepadButton>(i)), g));
        EXPECT_EQ(static_cast<int>(g), i);
    }
    EXPECT_EQ(keyFromName("Hyper"), Key::None);
}
