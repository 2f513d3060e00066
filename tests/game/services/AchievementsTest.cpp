// The achievements window's entries: progress from the stored records, claims paid once.
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/core/Image.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/achi.hpp"

using namespace engine;

namespace {

// Holds a scene with the coin counter and two sprites. done and cash are separate Image objects,
// so comparing pointers tells which one check or take put on the claim button. h comes first
// because coinsText is built from its scene.
struct AchiWindow {
    Harness h;
    std::shared_ptr<Image> done = std::make_shared<Image>(), cash = std::make_shared<Image>();
    Text* coinsText = h.scene().createObject("coins")->addComponent<Text>();

    // Creates the children in a fixed order: claim is child 0, title child 1, progress child 2.
    // text, button and image below read them by index, so a child added before progress would
    // shift what they find. The button starts disabled, so a test that finds it enabled knows
    // check did it.
    game::achi* entry(int number) {
        SceneObject* e = h.scene().createObject("achi" + std::to_string(number));
        SceneObject* claim = h.scene().createObject("claim", e);
        claim->addComponent<UiImage>();
        claim->addComponent<Button>()->interactable = false;
        h.scene().createObject("title", e)->addComponent<Text>()->text = "title";
        h.scene().createObject("progress", e)->addComponent<Text>();
        auto* a = e->addComponent<game::achi>();
        a->achinumber = number;
        a->working = 1;
        a->done = done;
        a->cash = cash;
        return a;
    }
    static std::string text(game::achi* a) { return a->transform().getChild(2)->object().getComponent<Text>()->text; }
    static Button* button(game::achi* a) { return a->transform().getChild(0)->object().getComponent<Button>(); }
    static UiImage* image(game::achi* a) { return a->transform().getChild(0)->object().getComponent<UiImage>(); }
};

} // namespace

// Nothing is stored here, which brings out two text styles: some entries leave the number out, as
// in "/1000" for entry 1, while others print a zero, as in "0/50" for entry 13. Neither may enable
// the button or set a sprite.
TEST(Achievements, AFreshStoreShowsEveryEntryInProgress) {
    AchiWindow w;
    struct Case {
        int number;
        const char* text;
    } cases[] = {{1, "/1000"}, {4, "/50000"}, {5, "/100"},  {9, "/1"},     {12, "/1000"}, {13, "0/50"},
                 {17, "0/5"},  {32, "0/200"}, {38, "0/20"}, {42, "0/100"}, {50, "0/400"}, {54, "0/100"}};
    for (const Case& c : cases) {
        game::achi* a = w.entry(c.number);
        a->check();
        EXPECT_EQ(AchiWindow::text(a), c.text) << c.number;
        EXPECT_FALSE(AchiWindow::button(a)->interactable) << c.number;
        EXPECT_EQ(AchiWindow::image(a)->sprite, nullptr) << c.number;
    }
}

// Each row stores one record, runs check and compares text, button and sprite. The text can run
// ahead of the claim: for entry 9, 0.96 and 0.99 read "1/1" and stay locked, while 0.991 can be
// claimed. For entry 2, 4999.0 is still short and 4999.2 is enough.
TEST(Achievements, RecordsAtTheThresholds) {
    struct Case {
        int number;
        const char* key;
        float f;
        int i;
        const char* text;
        bool claimable;
    } cases[] = {
        {1, "myrecord", 998.6f, 0, "999/1000", false},
        {1, "myrecord", 999.6f, 0, "1000/1000", true},
        {1, "myrecord", 999.5f, 0, "1000/1000", true},
        {10, "totalwheelies", 9.94f, 0, "9.9/10", false},
        {3, "myrecord", 10000.0f, 0, "10000/10000", false},
        {9, "totalwheelies", 0.46f, 0, ".5/1", false},
        {9, "totalwheelies", 0.991f, 0, "1/1", true},
        {22, "donutsrecord", 0, 7, "7/20", false},
        {22, "donutsrecord", 0, 20, "20/20", true},
        {39, "videorecord", 0, 10, "10/10", true},
        {8, "myrecord2", 1000.0f, 0, "1000/1000", true},
        // The test is on the stored float, not on the text it rounds to: these read as the
        // target (or short of it) while the float says otherwise.
        {2, "myrecord", 4999.2f, 0, "5000/5000", true},
        {2, "myrecord", 4999.0f, 0, "4999/5000", false},
        {1, "myrecord", 999.4f, 0, "1000/1000", true},
        {5, "myrecord2", 99.3f, 0, "100/100", true},
        {9, "totalwheelies", 0.96f, 0, "1/1", false},
        {9, "totalwheelies", 0.99f, 0, "1/1", false},
        {10, "totalwheelies", 9.99f, 0, "10/10", false},
        {12, "totalwheelies", 999.99f, 0, "1000/1000", false},
        {12, "totalwheelies", 999.995f, 0, "1000/1000", true},
    };
    for (const Case& c : cases) {
        // A new window for each row keeps a record stored by one row from being read by the next.
        AchiWindow w;
        // A zero in f marks a record kept as an integer, so the row's i is stored instead. A float
        // row therefore can't test a stored 0.
        if (c.f != 0) w.h.prefs().setFloat(c.key, c.f);
        else w.h.prefs().setInt(c.key, c.i);
        game::achi* a = w.entry(c.number);
        a->check();
        EXPECT_EQ(AchiWindow::text(a), c.text) << c.number << " " << c.key;
        EXPECT_EQ(AchiWindow::button(a)->interactable, c.claimable) << c.number;
        EXPECT_EQ(AchiWindow::image(a)->sprite, c.claimable ? w.cash : nullptr) << c.number;
    }
}

// Entry 1 pays 50,000: 1,234,567 becomes 1,284,567 in the store, in the component's own coins and
// in the counter, which groups the digits with spaces. The claim is remembered under "achidone1".
TEST(Achievements, AClaimPaysOnceAndStaysClaimed) {
    AchiWindow w;
    w.h.prefs().setInt("coins", 1'234'567);
    w.h.prefs().setFloat("myrecord", 1500.0f);
    game::achi* a = w.entry(1);
    a->check();
    ASSERT_TRUE(AchiWindow::button(a)->interactable);
    ASSERT_TRUE(a->call("take"));
    EXPECT_EQ(w.h.prefs().getInt("coins"), 1'284'567);
    EXPECT_EQ(a->coins, 1'284'567);
    EXPECT_EQ(w.coinsText->text, "1 284 567");
    EXPECT_EQ(w.h.prefs().getInt("achidone1"), 1);
    EXPECT_EQ(AchiWindow::text(a), "");
    EXPECT_FALSE(AchiWindow::button(a)->interactable);
    EXPECT_EQ(AchiWindow::image(a)->sprite, w.done);

    a->take(); // a second press before the button greys out
    EXPECT_EQ(w.h.prefs().getInt("coins"), 1'284'567);
    // A far higher record must not reopen the entry: check has to look at the stored claim before
    // it looks at progress.
    w.h.prefs().setFloat("myrecord", 60000.0f);
    a->check();
    EXPECT_EQ(AchiWindow::text(a), "");
    EXPECT_FALSE(AchiWindow::button(a)->interactable);
    EXPECT_EQ(AchiWindow::image(a)->sprite, w.done);

    // An entry not reached pays nothing, even when called by name.
    game::achi* far = w.entry(13);
    // No record is stored for entry 13, so take must test the target itself instead of relying on
    // the disabled button. Neither the coins nor a claim mark may be written.
    far->take();
    EXPECT_EQ(w.h.prefs().getInt("coins"), 1'284'567);
    EXPECT_FALSE(w.h.prefs().hasKey("achidone13"));
}

// With working at 0, or with number 55, check has to return before it touches the entry. Both
// texts stay as empty as they were created; a working entry 13 would have read "0/50".
TEST(Achievements, AnEntryThatIsNotWorkingOrOutOfTheTableChangesNothing) {
    AchiWindow w;
    game::achi* idle = w.entry(13);
    idle->working = 0;
    idle->check();
    EXPECT_EQ(AchiWindow::text(idle), "");
    game::achi* odd = w.entry(55);
    odd->check();
    EXPECT_EQ(AchiWindow::text(odd), "");
    EXPECT_FALSE(AchiWindow::button(odd)->interactable);
}
