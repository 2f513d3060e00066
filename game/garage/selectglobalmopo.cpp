/*
 * Lets the player buy, choose and sell bikes. Both buying paths compare a price with "coins", take
 * it off, set the bike's "unlocked" flag and store its number in "mopo", the chosen bike; a bike
 * already unlocked is just chosen. A sale takes two steps: checkprize works out the offer and
 * keeps bike and sum in its fields, and sellbike pays that sum, so checkprize has to run first.
 */
#include "game/garage/selectglobalmopo.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageRules.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/garage/rendercamera.hpp"
#include "game/garage/rendertiedot.hpp"
#include "game/progress/ProgressKeys.hpp"

namespace game {

using namespace engine;
using namespace garageui;

namespace {

rendertiedot* shownDetails(Scene& s) {
    SceneObject* bike = s.find("mopo33");
    return bike ? bike->getComponent<rendertiedot>() : nullptr;
}

rendercamera* display(Scene& s) {
    SceneObject* o = s.findAny("renderplace");
    return o ? o->getComponent<rendercamera>() : nullptr;
}

} // namespace

void selectglobalmopo::click() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    Scene& s = scene();
    if (unlocked == 1) {
        prefs().setInt("mopo", mopo);
        moveLocal(s, "selectglobalmopo", kH0);
        if (rendertiedot* d = shownDetails(s)) d->checkstatus();
        return;
    }
    coinsis = prefs().getInt("coins");
    if (coinsis < prize) {
        openCoinShop(s);
        return;
    }
    // Counts bikes bought through this button; choosing one already unlocked returns above and
    // does not count.
    paidpart = garagerules::addCoins(prefs().getInt("paidmoped"), 1);
    prefs().setInt("paidmoped", paidpart);
    sound(s, "soitaosto");
    coinsis = garagerules::addCoins(coinsis, -static_cast<long long>(prize));
    prefs().setInt("coins", coinsis);
    prefs().setInt("mopo", mopo);
    prefs().setInt(keys::suffixed("unlocked", mopo), 1);
    // Keeps the button in step with the store, so the next click chooses the bike and does not
    // charge again.
    unlocked = 1;
    moveLocal(s, "selectglobalmopo", kH0);
    showCoins(s, prefs());
    // The owner's buttons and the bike's installed parts come with its details.
    if (rendertiedot* d = shownDetails(s)) d->checkstatus();
}

const MessageTable* selectglobalmopo::messages() const {
    static const MessageTable t = Messages<selectglobalmopo>().on("click", &selectglobalmopo::click).table;
    return &t;
}

// -- bike list ---------------------------------------------------------------------------------

void selectbikee::start() {
    // Bike 0 is owned without a flag. For a bike still to be bought, the price label is left as
    // the scene has it.
    if (bikenumber <= 0 || prefs().getInt(keys::suffixed("unlocked", bikenumber)) == 1) priceLabel(true);
    showvalues();
}

void selectbikee::showvalues() {
    Transform* parent = transform().parent();
    Transform* label = parent ? parent->getChild(1) : nullptr;
    if (!label) return;
    // The button's own speed and wheelie are just the starting figures; both numbers on the label
    // also depend on the build stored for this bike.
    garagerules::BaseValues base;
    base.speed = speed;
    base.wheelie = wheelie;
    const garagerules::Totals t = bikebuild::totals(bikebuild::readBuild(prefs(), bikenumber, base));
    setText(&label->object(), "Speed " + plainDecimal(garagerules::topSpeedKmh(prefs(), bikenumber, base)) +
                                  "  Wheelie " + plainDecimal(t.wheelie));
}

void selectbikee::priceLabel(bool empty) {
    Transform* parent = transform().parent();
    if (Transform* label = parent ? parent->getChild(2) : nullptr)
        setText(&label->object(), empty ? std::string() : coinText(pricee));
}

void selectbikee::putOnShow() {
    if (rendercamera* d = display(scene())) {
        d->mopo = bikenumber;
        d->activate();
    }
}

void selectbikee::ostaa() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    Scene& s = scene();
    const int n = bikenumber;
    // The first bike counts as unlocked without a look at the store, so it can be chosen even when
    // no key has been written yet.
    unlocked = n <= 0 ? 1 : prefs().getInt(keys::suffixed("unlocked", n));
    coins = prefs().getInt("coins");
    // Shared by the two branches that end with the bike chosen. The coin shop branch skips it, so
    // a refused purchase leaves the stored choice alone. A negative number is stored as 0.
    auto choose = [&] {
        prefs().setInt("mopo", n <= 0 ? 0 : n);
        prefs().setInt("speed", speed);
        prefs().setInt("wheelie", wheelie);
        moveLocal(s, "upgradewindow", {0, 0, 0});
    };
    if (n <= 0 || unlocked == 1) {
        choose();
        priceLabel(true);
        putOnShow();
        sound(s, "soitabuttonpush");
        setText(s, "upgradewindowtext", "Chosen: " + textOf(s, "globalname"));
    } else if (coins >= pricee) {
        choose();
        coins = garagerules::addCoins(coins, -static_cast<long long>(pricee));
        prefs().setInt("coins", coins);
        prefs().setInt(keys::suffixed("unlocked", n), 1);
        priceLabel(true);
        putOnShow();
        sound(s, "soitaosto");
        showCoins(s, prefs());
        setText(s, "upgradewindowtext", "Bought and chosen: " + textOf(s, "globalname"));
    } else {
        openCoinShop(s);
    }
}

const MessageTable* selectbikee::messages() const {
    static const MessageTable t = Messages<selectbikee>().on("ostaa", &selectbikee::ostaa).table;
    return &t;
}

// -- sale --------------------------------------------------------------------------------------

void sellmenu::checkprize() {
    Scene& s = scene();
    rendertiedot* d = shownDetails(s);
    // Taken from the bike on show, not from the stored choice. Without details the number falls to
    // 0, so that case gets the first bike's refusal text.
    mopo = d ? d->mopo : 0;
    if (mopo <= 0 || !d || !rendertiedot::owned(prefs(), mopo, d->unlocked)) {
        setText(s, "sellprizeinfo", mopo <= 0 ? "Cant sell\nfirst moped" : "You do not\nown this bike");
        setClickable(s, "sellnowbutton", false);
        mopedworth = 0;
        return;
    }
    setClickable(s, "sellnowbutton", true);
    // What is installed, not what a preview left behind.
    d->loadfrompre = 1;
    d->calculatepowers3();
    // Read after the recalculation; before it the array could still hold an option that showparts2
    // had put there.
    paidparts = d->paidparts;
    mopedworth = garagerules::saleWorth(d->prize, mopo, paidparts);
    setText(s, "sellprizeinfo", "Sell your\n" + d->name + "\nFor " + coinText(mopedworth) + " ?");
}

void sellmenu::sellbike() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    Scene& s = scene();
    // Only what the offer was made for: bike 0 and bikes not owned are never sold.
    if (mopo <= 0 || prefs().getInt(keys::suffixed("unlocked", mopo)) != 1) return;
    // The sum is the one checkprize offered and is not worked out again. A second press stops at
    // the check above, because the first sale sets the unlocked flag to 0.
    coins = garagerules::addCoins(prefs().getInt("coins"), mopedworth);
    prefs().setInt("coins", coins);
    sound(s, "soitaosto");
    // The coin effect: on now, off again by its own timer.
    for (const char* n : {"iapcamera2", "coinefektiparent"})
        if (SceneObject* o = s.findAny(n))
            if (Transform* c = o->transform().getChild(0)) c->object().setActive(true);
    if (SceneObject* fx = s.findAny("coinefektiparent")) fx->sendMessage("startt");
    showCoins(s, prefs());
    // Categories 0 to 17 go back to stock; the crash bar and the handlebars (18 and 19) stay
    // fitted and paid for.
    for (int k = 0; k <= garagerules::kLastSoldCategory; ++k) {
        // Option 1 is the stock part. The flag loop below starts at 1 as well, since saveparts2
        // stores a paid flag even for that option.
        prefs().setInt(keys::bike(mopo, "parts", k), 1);
        // A bike bought back starts from the stock parts again, every option locked.
        for (int o = 1; o <= 5; ++o) prefs().deleteKey(keys::partPaid(mopo, k, o));
    }
    prefs().setInt(keys::suffixed("unlocked", mopo), 0);
    // The sold bike may have been the chosen one, so the choice falls back to bike 0, which cannot
    // be sold.
    prefs().setInt("mopo", 0);
    mopedworth = 0;
    moveLocal(s, "sellmenu", kH);
    if (rendercamera* r = display(s)) {
        r->mopo = 0;
        r->activate();
    }
}

const MessageTable* sellmenu::messages() const {
    static const MessageTable t =
        Messages<sellmenu>().on("checkprize", &sellmenu::checkprize).on("sellbike", &sellmenu::sellbike).table;
    return &t;
}

} // namespace game
