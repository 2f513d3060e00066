// What the garage sells, on the real scene 0 through its buttons: parts, upgrades, tuning,
// bikes and their sale.
#include <climits>

#include "engine/scene/Scene.hpp"
#include "game/garage/GarageRules.hpp"
#include "game/garage/rendertiedot.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;

namespace {

// Gives the details of the bike on the turntable, or null when there is none, so callers assert
// before using it. The pointer belongs to the present scene and must be fetched again after a
// reload.
game::rendertiedot* shown(Garage& g) {
    engine::SceneObject* b = g.scene().find("mopo33");
    return b ? b->getComponent<game::rendertiedot>() : nullptr;
}

// The button's colour is how the panel marks the fitted option: green for that one, another colour
// for the rest.
engine::Color optionColour(Garage& g, int option) {
    return g.find("buyparts" + std::to_string(option))->getComponent<engine::UiImage>()->color;
}

const engine::Color kGreen = engine::Color::rgb8(90, 200, 110);

// Leaving upgrades or the sale goes back to Customise, not home.
void openCustomise(Garage& g) {
    if (!g.open("kustompohja")) g.click("customisebutton");
}

// Closes the panel if it is open and opens it again. Tests that write levels straight into the
// store rely on this to have the panel read them.
void openUpgrades(Garage& g) {
    if (g.open("upgradeskehys")) g.click("upgradeskehysback");
    openCustomise(g);
    g.click("openupgradesmenu");
}

void openSale(Garage& g) {
    openCustomise(g);
    g.click("opensellmenu");
}

// Starts from home: unlike the two helpers above, it does not look whether Customise is already
// open.
void openParts(Garage& g) {
    g.click("customisebutton");
    g.click("openpartsmenu");
}

} // namespace

TEST(GarageParts, AnUntouchedCategoryOpensOptionsOneAndTwoOnly) {
    Garage g;
    openParts(g);
    g.click("partcategory3"); // exhaust
    EXPECT_TRUE(g.open("partsmenu2"));
    EXPECT_EQ(g.text("partinfotext"), "Exhaust");
    // Option 1 is the stock part, fitted without anything being stored for it.
    EXPECT_EQ(optionColour(g, 1), kGreen);
    EXPECT_NE(optionColour(g, 2), kGreen);
    EXPECT_TRUE(g.clickable("buyparts1"));
    EXPECT_TRUE(g.clickable("buyparts2")) << "option 2 keeps its scene state";
    for (int o = 3; o <= 5; ++o) EXPECT_FALSE(g.clickable("buyparts" + std::to_string(o)));
}

TEST(GarageParts, ExactCoinsBuyAnOptionAndEachPurchaseOpensTheNext) {
    Garage g;
    openParts(g);
    g.click("partcategory3");
    // The bar before any purchase, used as the base for the rest of the test. Each option above
    // the first adds 2: option 2 gives +2 and option 4 gives +6.
    const int acc = static_cast<int>(g.bar("scaleacc"));
    g.click("buyparts2");
    EXPECT_EQ(g.childText("savepartsbutton", "price"), "1 500");
    EXPECT_EQ(static_cast<int>(g.bar("scaleacc")), acc + 2) << "the preview moves the bars";

    // One coin short: the coin shop, nothing stored.
    g.prefs().setInt("coins", 1499);
    // A refused purchase must leave no trace: no fitted option, no paid mark and the same balance.
    g.click("savepartsbutton");
    EXPECT_TRUE(g.open("shopmenu"));
    EXPECT_FALSE(g.prefs().hasKey("0parts3"));
    EXPECT_EQ(g.prefs().getInt("coins"), 1499);
    g.click("shopmenuback");

    g.prefs().setInt("coins", 1500);
    // The option is picked again after the coin shop, so the purchase does not depend on the
    // earlier preview.
    g.click("buyparts2");
    g.click("savepartsbutton");
    EXPECT_EQ(g.prefs().getInt("coins"), 0);
    EXPECT_EQ(g.prefs().getInt("0parts3"), 2);
    // The key reads bike 0, category 3, option 2. What is fitted and what has been paid are stored
    // apart, so a paid option can be fitted again later.
    EXPECT_EQ(g.prefs().getInt("0partspaid32"), 1);
    EXPECT_EQ(g.text("coins"), "0");
    EXPECT_EQ(optionColour(g, 2), kGreen);
    EXPECT_TRUE(g.clickable("buyparts3"));
    EXPECT_FALSE(g.clickable("buyparts4"));
    EXPECT_FALSE(g.clickable("buyparts5"));
    // The exhaust is a piece one can see: option 2's silencer is on the bike.
    engine::Transform* pipe = g.scene().find("mopo33")->transform().findInDescendants("putkenpaikka");
    // Children count from 0, so child 1 is the silencer of option 2.
    EXPECT_TRUE(pipe->getChild(1)->object().activeSelf());

    // Options 3 and 4 cost 3 000 and 6 000, double the one before each time from 1 500. Owning 4
    // is what opens 5, which the loop below finds clickable though not yet bought.
    g.prefs().setInt("coins", 100000);
    g.click("buyparts3");
    g.click("savepartsbutton");
    g.click("buyparts4");
    g.click("savepartsbutton");
    for (int o = 2; o <= 5; ++o) EXPECT_TRUE(g.clickable("buyparts" + std::to_string(o))) << o;
    EXPECT_EQ(g.prefs().getInt("coins"), 100000 - 3000 - 6000);

    // Leaving the shop keeps what was bought; the bars show the installed option.
    g.click("partsmenuback");
    EXPECT_EQ(static_cast<int>(g.bar("scaleacc")), acc + 6);
    // The reload proves that the bars come from the store and not from what the parts panel left
    // behind.
    g.reload();
    EXPECT_EQ(static_cast<int>(g.bar("scaleacc")), acc + 6);
}

TEST(GarageUpgrades, PricesFreeLevelsBelowThePaidOneAndMax) {
    auto store = engine::makeMemoryStore();
    store->setInt("unlocked7", 1);
    store->setInt("mopo", 7);
    // Exactly the first price, so one purchase empties the balance and the next one has to be
    // refused.
    store->setInt("coins", 9600);
    Garage g(std::move(store));
    openUpgrades(g);
    EXPECT_EQ(g.childText("upgradeMotor", "price"), "9 600") << "bike 7 is in the 6000 class";
    EXPECT_EQ(g.childText("upgradeMotor", "level"), "1 / 10");
    // Level 1 is the floor, so there is no minus button until a level has been added.
    EXPECT_FALSE(g.find("upgradeMotor/minus")->activeSelf());

    g.click("upgradeMotor/plus");
    EXPECT_EQ(g.prefs().getInt("coins"), 0) << "exactly the price";
    EXPECT_EQ(g.prefs().getInt("mopo7motor"), 2);
    // The level in use and the highest level paid are separate keys. Lowering changes the first
    // and leaves the second, which is what makes raising it again free.
    EXPECT_EQ(g.prefs().getInt("mopo7motorpaid"), 2);
    EXPECT_EQ(g.prefs().getInt("paidpart"), 1);
    // Each level costs 1 800 more than the last: 9 600 for level 2, 11 400 for level 3, and so on
    // to 16 800 for level 6, the price the revs show further down.
    EXPECT_EQ(g.childText("upgradeMotor", "price"), "11 400");
    EXPECT_EQ(g.childText("upgradeMotor", "level"), "2 / 10");
    EXPECT_TRUE(g.find("upgradeMotor/minus")->activeSelf());
    g.click("upgradeMotor/plus");
    EXPECT_TRUE(g.open("shopmenu")) << "11 400 cannot be paid with 0";
    EXPECT_EQ(g.prefs().getInt("mopo7motor"), 2);
    g.click("shopmenuback");

    // Paid up to 5, lowered to 3: back to 5 for nothing, then the price of 6 again.
    g.prefs().setInt("mopo7rpm", 5);
    g.prefs().setInt("mopo7rpmpaid", 5);
    openUpgrades(g);
    g.click("upgradeRevs/minus");
    g.click("upgradeRevs/minus");
    EXPECT_EQ(g.prefs().getInt("mopo7rpm"), 3);
    EXPECT_EQ(g.prefs().getInt("mopo7rpmpaid"), 5);
    // A free level is priced "0 ", with a trailing space, and not as an empty text. Keep the space
    // when comparing.
    EXPECT_EQ(g.childText("upgradeRevs", "price"), "0 ");
    g.click("upgradeRevs/plus");
    EXPECT_EQ(g.childText("upgradeRevs", "price"), "0 ");
    // Level 5 is the last one already paid, so the price turns real again from here, for level 6.
    g.click("upgradeRevs/plus");
    EXPECT_EQ(g.prefs().getInt("mopo7rpm"), 5);
    EXPECT_EQ(g.childText("upgradeRevs", "price"), "16 800");
    EXPECT_EQ(g.prefs().getInt("coins"), 0) << "the free levels cost nothing";

    g.prefs().setInt("mopo7turbo", 10);
    g.prefs().setInt("mopo7turbopaid", 10);
    g.prefs().setInt("coins", 1000000);
    openUpgrades(g);
    EXPECT_EQ(g.childText("upgradeTurbo", "price"), "MAX");
    EXPECT_EQ(g.childText("upgradeTurbo", "level"), "10 / 10");
    // The store's size is compared before and after the press at the top level: no new key may
    // appear, and the balance and level are checked by value.
    auto before = g.prefs().entries();
    g.click("upgradeTurbo/plus");
    EXPECT_TRUE(g.open("shopmenu"));
    EXPECT_EQ(g.prefs().entries().size(), before.size());
    EXPECT_EQ(g.prefs().getInt("coins"), 1000000);
    EXPECT_EQ(g.prefs().getInt("mopo7turbo"), 10);
}

// A level bought, lowered or raised again moves the bars at once, and the bike list quotes the
// same top speed as the bar.
TEST(GarageUpgrades, LevelsMoveTheBarsAndTheBikeListQuotesTheSameTopSpeed) {
    auto store = engine::makeMemoryStore();
    store->setInt("unlocked7", 1);
    store->setInt("mopo", 7);
    // Enough for all the presses below. The nine motor levels alone come to 151 200, from 9 600 up
    // to 24 000.
    store->setInt("coins", 1000000);
    Garage g(std::move(store));
    openUpgrades(g);
    const float speed = g.bar("scalespeed"), acc = g.bar("scaleacc"), endo = g.bar("scaleendo");
    EXPECT_EQ(speed, 125) << "stock and untuned: the base value";
    // Nine presses take the motor from level 1 to 10. They must raise speed and acceleration and
    // leave the endo bar exactly where it was.
    for (int i = 0; i < 9; ++i) g.click("upgradeMotor/plus");
    EXPECT_EQ(g.prefs().getInt("mopo7motor"), 10);
    EXPECT_GT(g.bar("scalespeed"), speed);
    EXPECT_GT(g.bar("scaleacc"), acc);
    EXPECT_EQ(g.bar("scaleendo"), endo);
    const float motorTen = g.bar("scalespeed");
    g.click("upgradeMotor/minus");
    EXPECT_LT(g.bar("scalespeed"), motorTen);
    g.click("upgradeMotor/plus");
    // Compared for equality: the bar is worked out from the level, so going down and up again may
    // not leave any drift.
    EXPECT_EQ(g.bar("scalespeed"), motorTen);
    for (int i = 0; i < 4; ++i) g.click("upgradeSuspension/plus");
    EXPECT_GT(g.bar("scaleendo"), endo);
    game::rendertiedot* d = shown(g);
    ASSERT_NE(d, nullptr);
    // The list shows whole numbers, so the bar's value is cut to an integer before it is compared
    // with the quoted top speed.
    EXPECT_EQ(d->topspeed(), static_cast<int>(motorTen));
    EXPECT_EQ(g.childText("bikeentry7", "values"), "Speed " + std::to_string(d->topspeed()) + "  Wheelie 55");
    EXPECT_EQ(g.childText("bikeentry1", "values"), "Speed 145  Wheelie 45") << "another bike keeps its figures";
}

TEST(GarageStats, ANeverTunedBikeCountsEveryAmountAsOneAndTuningIsSavedAndReset) {
    Garage g;
    game::rendertiedot* d = shown(g);
    ASSERT_NE(d, nullptr);
    // The key is missing on a bike never tuned, and a missing amount must read as 1, the neutral
    // value. Read as 0 it would upset every figure it scales.
    EXPECT_FALSE(g.prefs().hasKey("0wheelamount"));
    EXPECT_FLOAT_EQ(d->wheelamount, 1.0f);
    EXPECT_FLOAT_EQ(d->airamount, 1.0f);
    EXPECT_FLOAT_EQ(d->camshaftamount, 1.0f);
    // With stock parts and amounts of 1 every bar is the base value, the top speed included.
    EXPECT_EQ(g.bar("scaleacc"), d->acc);
    EXPECT_EQ(g.bar("scalewheelie"), d->wheelie);
    EXPECT_EQ(g.bar("scalegrip"), d->grip);
    EXPECT_EQ(g.bar("scalebraking"), d->braking);
    EXPECT_EQ(g.bar("scalespeed"), d->speed);

    g.click("statsbutton");
    EXPECT_TRUE(g.open("statspohja"));
    auto* gearing = g.find("wheelslider")->getComponent<engine::Slider>();
    // The slider has to start at the neutral 1 too; otherwise saving without touching it would
    // change the bike.
    EXPECT_FLOAT_EQ(gearing->value(), 1.0f);
    gearing->setValue(1.2f); // as a drag would
    g.click("savetunesbutton");
    EXPECT_FLOAT_EQ(g.prefs().getFloat("0wheelamount"), 1.2f);
    // Acceleration: nearest(40 / 1.68) = 24.
    EXPECT_EQ(g.bar("scaleacc"), 24);
    EXPECT_EQ(g.prefs().getInt("arvoacc"), d->acc) << "the store keeps the base values; the ride builds them up itself";

    g.click("resettunesbutton");
    // Reset writes a 1 for each of the four amounts and does not delete the keys; the slider and
    // the bars have to follow at once.
    for (const char* k : {"0nitroamount", "0camshaftamount", "0wheelamount", "0airamount"})
        EXPECT_FLOAT_EQ(g.prefs().getFloat(k), 1.0f) << k;
    EXPECT_FLOAT_EQ(gearing->value(), 1.0f);
    EXPECT_EQ(g.bar("scaleacc"), d->acc);
}

TEST(GarageBikes, BikeZeroIsOwnedByItsTemplateAndOthersAreUnlockedForExactCoins) {
    Garage g;
    EXPECT_EQ(g.bikeOnShow(), 0);
    // Bike 0 has no stored unlock, so ownership cannot be judged from the keys alone.
    EXPECT_FALSE(g.prefs().hasKey("unlocked0"));
    EXPECT_FALSE(g.open("selectglobalmopo"));
    g.click("customisebutton");
    EXPECT_TRUE(g.clickable("openpartsmenu"));
    EXPECT_TRUE(g.clickable("openupgradesmenu"));
    g.click("kustompohjaback");

    g.showBike(1);
    EXPECT_EQ(g.text("globalname"), "Vireo 600");
    EXPECT_TRUE(g.open("selectglobalmopo"));
    EXPECT_EQ(g.text("selectglobalprize"), "15 000");
    // A bike merely looked at cannot be given parts: its Customise buttons stay dead until it is
    // bought.
    EXPECT_FALSE(g.clickable("openpartsmenu"));
    EXPECT_EQ(g.prefs().getInt("arvospeed"), 145) << "the details store the shown bike's values";
    g.click("selectglobalmopo");
    EXPECT_TRUE(g.open("shopmenu")) << "no coins yet";
    EXPECT_EQ(g.prefs().getInt("unlocked1"), 0);
    g.click("shopmenuback");

    // A ride from the garage never takes a bike the player does not own.
    g.click("freeridebutton");
    g.frames(1);
    // Bike 1 was on show but not owned, so the ride falls back to bike 0, and the stored speed
    // goes from 145 back to bike 0's 70.
    EXPECT_EQ(g.prefs().getInt("mopo"), 0);
    EXPECT_EQ(g.prefs().getInt("arvospeed"), 70);
    // Back from the ride to the garage, whose buttons the rest of the test needs.
    g.reload();

    g.prefs().setInt("coins", 15000);
    g.showBike(1);
    g.click("selectglobalmopo");
    EXPECT_EQ(g.prefs().getInt("coins"), 0);
    EXPECT_EQ(g.prefs().getInt("unlocked1"), 1);
    EXPECT_EQ(g.prefs().getInt("paidmoped"), 1);
    // Buying also chooses the bike, so the ride below starts on it without a further press.
    EXPECT_EQ(g.prefs().getInt("mopo"), 1);
    EXPECT_FALSE(g.open("selectglobalmopo"));
    g.click("customisebutton");
    EXPECT_TRUE(g.clickable("openpartsmenu"));

    // It rides with its own values.
    g.click("kustompohjaback");
    g.click("freeridebutton");
    g.frames(1);
    EXPECT_EQ(g.sceneIndex(), 1);
    EXPECT_EQ(g.prefs().getInt("maa"), 999);
    EXPECT_EQ(g.prefs().getInt("mopo"), 1);
    EXPECT_EQ(g.prefs().getInt("arvospeed"), 145);
}

TEST(GarageBikes, TheBikeListBuysAndChooses) {
    auto store = engine::makeMemoryStore();
    store->setInt("coins", 25000);
    Garage g(std::move(store));
    g.click("bikesbutton");
    EXPECT_EQ(g.childText("bikeentry2", "price"), "25 000");
    // One press both buys and chooses: exactly 25 000 is taken, and the turntable changes to bike
    // 2.
    g.click("bike2");
    EXPECT_EQ(g.prefs().getInt("unlocked2"), 1);
    EXPECT_EQ(g.prefs().getInt("coins"), 0);
    EXPECT_EQ(g.prefs().getInt("mopo"), 2);
    EXPECT_EQ(g.bikeOnShow(), 2);
    // An owned bike shows no price in the list.
    EXPECT_EQ(g.childText("bikeentry2", "price"), "");
    // No coins are left, so this press opens the coin shop and leaves bike 3 locked.
    g.click("bike3");
    EXPECT_TRUE(g.open("shopmenu"));
    EXPECT_EQ(g.prefs().getInt("unlocked3"), 0);
}

TEST(GarageSale, OffersAndTheSaleLeaveBikeZeroChosen) {
    auto store = engine::makeMemoryStore();
    store->setInt("unlocked6", 1);
    store->setInt("mopo", 6);
    Garage g(std::move(store));
    ASSERT_EQ(g.text("globalname"), "Nightcrawl 1200");
    openSale(g);
    // 100000 / 1.7 rounds to 58824, and 1000 on top.
    EXPECT_EQ(g.text("sellprizeinfo"), "Sell your\nNightcrawl 1200\nFor 59 824 ?");
    g.click("sellmenuback");

    // One category at option 5: 6 x 4 x 200 more.
    g.prefs().setInt("6parts12", 5);
    g.prefs().setInt("6partspaid125", 1);
    openSale(g);
    // 59 824 + 4 800 = 64 624: the fitted part raises the offer on top of the bike's own value.
    EXPECT_EQ(g.text("sellprizeinfo"), "Sell your\nNightcrawl 1200\nFor 64 624 ?");
    // The crash bar and the handlebars (18, 19) stay fitted and paid through the sale; 17 goes.
    for (int c : {17, 18, 19}) {
        g.prefs().setInt("6parts" + std::to_string(c), 3);
        g.prefs().setInt("6partspaid" + std::to_string(c) + "3", 1);
    }
    // Ten below the largest int, so adding any offer would overflow. The sale has to stop at
    // INT_MAX and not wrap to a negative balance.
    g.prefs().setInt("coins", INT_MAX - 10);
    g.click("sellnowbutton");
    EXPECT_EQ(g.prefs().getInt("coins"), INT_MAX) << "a balance saturates";
    // The coin shower runs for 200 steps and goes out.
    auto effectOn = [&] {
        return g.runtime->scene().findAny("coinshower")->activeSelf() &&
               g.runtime->scene().findAny("coinglints")->activeSelf();
    };
    EXPECT_TRUE(effectOn());
    // 195 steps stay inside the 200 and ten more pass them, so the end is caught without depending
    // on the exact step.
    g.runtime->runFixedSteps(195);
    EXPECT_TRUE(effectOn());
    g.runtime->runFixedSteps(10);
    EXPECT_FALSE(g.runtime->scene().findAny("coinshower")->activeSelf());
    EXPECT_FALSE(g.runtime->scene().findAny("coinglints")->activeSelf());
    EXPECT_EQ(g.prefs().getInt("unlocked6"), 0);
    EXPECT_EQ(g.prefs().getInt("mopo"), 0);
    // A sold part goes back to option 1 as a stored value, while its paid mark is deleted. Bought
    // back, the bike would have to pay for the option again.
    EXPECT_EQ(g.prefs().getInt("6parts12"), 1);
    EXPECT_FALSE(g.prefs().hasKey("6partspaid125"));
    EXPECT_EQ(g.prefs().getInt("6parts17"), 1);
    EXPECT_FALSE(g.prefs().hasKey("6partspaid173"));
    // Both keys are checked for each kept category: a fitted part without its paid mark would no
    // longer count as bought.
    for (const char* c : {"18", "19"}) {
        EXPECT_EQ(g.prefs().getInt(std::string("6parts") + c), 3) << c;
        EXPECT_EQ(g.prefs().getInt(std::string("6partspaid") + c + "3"), 1) << c;
    }
    EXPECT_FALSE(g.open("sellmenu"));
    // The sold bike may not stay chosen, so the turntable, the name and the stored choice all
    // return to bike 0, the one that cannot be sold.
    EXPECT_EQ(g.bikeOnShow(), 0);
    EXPECT_EQ(g.text("globalname"), "Sprig 125");

    openSale(g);
    EXPECT_EQ(g.text("sellprizeinfo"), "Cant sell\nfirst moped");
    // The button is dead as well as the text changed, so the player can never end up without a
    // bike.
    EXPECT_FALSE(g.clickable("sellnowbutton"));
}
