// The endless road's slider panel on a desktop: folded to a hint until the player asks for it.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"
#include "game/world/onScreenConrols.hpp"

using namespace engine;

namespace {

struct Panel {
    std::unique_ptr<Runtime> rt;
    explicit Panel(int touchButtons = -1) {
        RuntimeOptions o;
        o.echoLog = false;
        o.store = makeMemoryStore();
        // The setting is written before the options are moved into the runtime. A negative
        // argument leaves the key unset, which stands for a player who never chose.
        if (touchButtons >= 0) o.store->setInt("touchbuttons", touchButtons);
        rt = std::make_unique<Runtime>(std::move(o));
        rt->scenes().add(0, "road",
                         [](Scene& s) { s.createObject("roadGenerator")->addComponent<game::onScreenConrols>(); });
        rt->scenes().loadNow(0);
        rt->frame(0.02);
    }
    game::onScreenConrols& p() { return *rt->scene().find("roadGenerator")->getComponent<game::onScreenConrols>(); }
    // Press and release each get a frame of their own, so a second tap reads as a new press and
    // not as a key still held.
    void tap(Key k) {
        rt->input().setKey(k, true);
        rt->frame(0.02);
        rt->input().setKey(k, false);
        rt->frame(0.02);
    }
    void click() {
        rt->input().pointerDown(0, {640, 400});
        rt->frame(0.02);
        rt->input().pointerUp(0, {640, 400});
        rt->frame(0.02);
    }
};

TEST(RoadPanel, FoldedUntilTabOrAClickAndPinnedOnOrOffByTheSetting) {
    Panel a;
    EXPECT_TRUE(a.p().shown) << "folded, it still drives the generator";
    EXPECT_TRUE(a.p().folded);
    a.tap(Key::Tab);
    EXPECT_FALSE(a.p().folded);
    EXPECT_TRUE(a.p().shown);
    // A second Tab goes on from open to hidden, not back to the folded hint.
    a.tap(Key::Tab);
    EXPECT_FALSE(a.p().shown);

    Panel clicked;
    clicked.click();
    EXPECT_FALSE(clicked.p().folded);

    Panel on(1);
    EXPECT_FALSE(on.p().folded);
    // With 2 a click leaves the panel folded, while 1 above has it open from the first frame
    // without any input.
    Panel off(2);
    off.click();
    EXPECT_TRUE(off.p().folded);
    off.tap(Key::Tab);
    EXPECT_FALSE(off.p().folded) << "Tab still opens it";
}

} // namespace
