/*
 * Runs the rewarded reels: a button message starts a reel through show(), and the ad service's
 * answer comes back to the handler belonging to that offer. Handlers of RewardedVideoButton pass
 * the answer through finished() first, then write the reward to the store, count the reel and
 * refresh the scene or load another. The store holds the real balances; the int fields are copies,
 * so they have to be renewed whenever a key is written. videogamemode follows the same path in a
 * smaller form, with its own handler.
 */
#include "game/services/RewardedVideoButton.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/progress/ProgressKeys.hpp"
#include "game/progress/restart.hpp"
#include "game/services/levelloader.hpp"

namespace game {

using namespace engine;

namespace {

AdService* ads(const Component& c) { return adsOf(c.context()); }

// A missing object or one without a Text is passed over silently, so callers need not know which
// labels the current scene has.
void setText(Scene& scene, const char* name, const std::string& text) {
    if (SceneObject* o = scene.findAny(name))
        if (auto* t = o->getComponent<Text>()) t->text = text;
}

// Counters and balances never wrap, however many reels a profile has seen.
void addInt(Store& p, const char* key, int n) { p.setInt(key, addSaturating(p.getInt(key), n)); }

// The test drive's bike: the one bike of the table that no garage sells.
constexpr int kTestDriveBike = 14;

} // namespace

// Having no ad service counts as not ready.
bool RewardedVideoButton::ready() const {
    AdService* a = ads(*this);
    return a && a->isReady(zoneId);
}

// The handler is a member pointer, which lets the offers share one path. Without an ad service it
// is called at once with Failed, so a caller gets its answer before show() returns and must not
// rely on a delay.
void RewardedVideoButton::show(void (RewardedVideoButton::*handler)(ShowResult)) {
    AdService* a = ads(*this);
    if (!a) {
        (this->*handler)(ShowResult::Failed);
        return;
    }
    // The answer may come after the player has left the menu: only a live button is paid through.
    Ref<RewardedVideoButton> self(this);
    a->show(scene(), zoneId, [self, handler](ShowResult r) {
        if (self) (self.get()->*handler)(r);
    });
}

// Gate for the handlers: logs a failed or skipped reel and returns true for a completed one. A
// handler must return on false before it pays anything.
bool RewardedVideoButton::finished(ShowResult r) {
    if (r == ShowResult::Failed) log().error("Video failed to show.");
    else if (r == ShowResult::Skipped) log().warning("Video was skipped.");
    return r == ShowResult::Finished;
}

// Raises the stored total of completed reels, which the achievements read as "videorecord". It
// saturates at the int limit instead of wrapping.
void RewardedVideoButton::countVideo() {
    paidpart = addSaturating(prefs().getInt("videorecord"), 1);
    prefs().setInt("videorecord", paidpart);
}

// Prints the oldcoins field, not the store, so a handler has to update oldcoins before calling
// this.
void RewardedVideoButton::showCoins() { setText(scene(), "coins", coinText(oldcoins)); }

// The home position must be read here, before update() starts moving a ride end button away. The
// three progress values are copied once; later changes made elsewhere in the store are not seen by
// this object.
void RewardedVideoButton::start() {
    shownAt_ = transform().localPosition();
    playedthegame = prefs().getInt("playedthegame");
    testdrivedone = prefs().getInt("testdrivedone");
    doublecoinswatched = prefs().getInt("doublecoinswatched");
    // A test drive already taken hides its offer by moving it far out of view.
    if (testdrivedone == 1)
        if (SceneObject* offer = scene().findAny("testdriveads")) offer->transform().setPosition({9990, 0, 0});
}

void RewardedVideoButton::update() {
    if (islobby) return;
    if (rideend) {
        // Up with the end window only: while the ride is paused the ride is not over.
        const bool over = endScreenShown(scene());
        // Hiding is done by position, with x at 9990, and the object stays active. Outside the end
        // window it is sent away again on each update.
        transform().setLocalPosition(over ? shownAt_ : Vector3{9990, 0, 0});
        return;
    }
    // Uses the copy taken in start(), which HandleShowResult2a sets to 0 after paying. From then
    // on the other branch keeps the garage button out of view.
    if (playedthegame == 1) {
        if (garagebuttontext)
            if (auto* t = garagebuttontext->getComponent<Text>())
                t->text = ready() ? "Hey!\nWatch video\nGet 30k" : "Not\nready";
    } else if (garagebutton) {
        garagebutton->transform().setPosition({9990, 0, 0});
    }
}

void RewardedVideoButton::rewardvideo() {
    if (ready()) {
        show(&RewardedVideoButton::HandleShowResult);
        setText(scene(), "doublecoinstext", "Watch video\nGet 10000 coins\n& 1 Gas");
    } else {
        setText(scene(), "doublecoinstext", "Try again later");
    }
}

// Pays the coins the ride earned once more. The amount comes from the player's BikeAnimation and
// stays 0 when the scene has none, yet the gas and the counters are still given.
void RewardedVideoButton::HandleShowResult(ShowResult r) {
    if (!finished(r)) return;
    int reward = 0;
    if (SceneObject* player = scene().findAny("Player"))
        if (auto* anim = player->getComponent<BikeAnimation>()) reward = anim->rewardcoins;
    oldcoins = addSaturating(prefs().getInt("coins"), reward);
    prefs().setInt("coins", oldcoins);
    // The offer's text promises a gas with the coins: one more, up to a full tank.
    int tank = 10;
    if (SceneObject* o = scene().findAny("restart"))
        if (auto* rs = o->getComponent<restart>(); rs && rs->isoldnow) tank = 5;
    // With a tank of 10, a stored 9 becomes 10 and a stored 10 stays; with isoldnow set the limit
    // is 5. A count already above the limit is left alone, not cut down.
    if (prefs().getInt("howmany") < tank) addInt(prefs(), "howmany", 1);
    addInt(prefs(), "doublecoinswatched", 1);
    doublecoinswatched = prefs().getInt("doublecoinswatched");
    countVideo();
    showCoins();
    // The scene load comes last, after all keys are written and the new balance is on screen.
    scenes().loadScene(0);
}

void RewardedVideoButton::playgaragevideo() { show(&RewardedVideoButton::HandleShowResult2a); }

// Pays 30000 coins for the garage reel and withdraws the offer by clearing "playedthegame", in the
// store and in the field. Clearing only the store would leave update() showing the offer until the
// next start().
void RewardedVideoButton::HandleShowResult2a(ShowResult r) {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (!finished(r)) return;
    oldcoins = addSaturating(prefs().getInt("coins"), 30000);
    prefs().setInt("coins", oldcoins);
    addInt(prefs(), "doublecoinswatched", 1);
    doublecoinswatched = prefs().getInt("doublecoinswatched");
    prefs().setInt("playedthegame", 0);
    playedthegame = 0;
    if (garagebutton) garagebutton->transform().setPosition({9990, 0, 0});
    countVideo();
    showCoins();
}

void RewardedVideoButton::playgaragevideo2() { show(&RewardedVideoButton::HandleShowResult2a2); }

// Sets up the test drive: marks it as used, selects the bike and its stats, then enters scene 1.
// "testdrivedone" is what makes a later start() hide the offer.
void RewardedVideoButton::HandleShowResult2a2(ShowResult r) {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (!finished(r)) return;
    Store& p = prefs();
    p.setInt("testdrivedone", 1);
    p.setInt("testdriveison", 1);
    p.setInt("mopo", kTestDriveBike);
    p.setInt("arvospeed", 320);
    p.setInt("arvoacc", 300);
    p.setInt("arvowheelie", 60);
    p.setInt("arvogrip", 80);
    p.setInt("arvobraking", 80);
    countVideo();
    // Puts the clock back to normal speed before the new scene is asked for, whatever the menu had
    // set.
    time().timeScale = 1.0f;
    p.setInt("maa", 6);
    // Scene 1 is reached either way: through the loading screen when a levelloader is found,
    // directly when not. The keys above, "maa" included, are set before the load is requested.
    SceneObject* o = scene().findAny("levelloader");
    if (auto* loader = o ? o->getComponent<levelloader>() : nullptr) loader->LoadLevel(1);
    else scenes().loadScene(1);
}

void RewardedVideoButton::playrefillvideo() {
    if (ready()) {
        show(&RewardedVideoButton::HandleShowResult2);
        setText(scene(), "refilltext2", "Watch video");
        return;
    }
    setText(scene(), "refilltext2", "Try again later");
    if (SceneObject* window = scene().findAny("refillwindow")) {
        // Child 2 is fetched only after the count shows that it exists. "adsend" is set whenever
        // the window is found, even if that child is missing.
        if (window->transform().childCount() > 2) window->transform().getChild(2)->object().setActive(true);
        prefs().setInt("adsend", 1);
    }
}

// Fills the tank outright instead of adding to it: "howmany" becomes 10, or 5 when the restart
// object has isoldnow set. The garage scene's reload then follows the count of the reel.
void RewardedVideoButton::HandleShowResult2(ShowResult r) {
    if (!finished(r)) return;
    int capacity = 10;
    if (SceneObject* o = scene().findAny("restart"))
        if (auto* rs = o->getComponent<restart>(); rs && rs->isoldnow) capacity = 5;
    prefs().setInt("howmany", capacity);
    countVideo();
    scenes().loadScene(0);
}

void RewardedVideoButton::playbonusvideo() { show(&RewardedVideoButton::HandleShowResult3); }

// Counts reels towards the bonus bike. A stored 3 becomes 4 and the label asks for 6 more; a
// stored 9 becomes 10 and unlocks. Further reels go on counting and write the same unlock values
// again, which changes nothing.
void RewardedVideoButton::HandleShowResult3(ShowResult r) {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (!finished(r)) return;
    videoswatched = addSaturating(prefs().getInt("videoswatched"), 1);
    prefs().setInt("videoswatched", videoswatched);
    countVideo();
    if (videoswatched < 10) {
        // A count below zero (a damaged or imported store) still asks for at most the ten.
        setText(scene(), "videobikepreviewtext",
                "Watch\n" + std::to_string(10 - std::max(0, videoswatched)) + " videos\nto unlock");
    } else {
        prefs().setInt("bonusbike2", 1);
        prefs().setInt(keys::suffixed("unlocked", bonusBike), 1);
        setText(scene(), "videobikepreviewtext", "?");
    }
}

const MessageTable* RewardedVideoButton::messages() const {
    static const MessageTable t = Messages<RewardedVideoButton>()
                                      .on("rewardvideo", &RewardedVideoButton::rewardvideo)
                                      .on("playgaragevideo", &RewardedVideoButton::playgaragevideo)
                                      .on("playgaragevideo2", &RewardedVideoButton::playgaragevideo2)
                                      .on("playrefillvideo", &RewardedVideoButton::playrefillvideo)
                                      .on("playbonusvideo", &RewardedVideoButton::playbonusvideo)
                                      .table;
    return &t;
}

// Starts a reel only when the service exists and has one ready; otherwise the label asks for
// another try and nothing else changes. The Ref drops the answer if this object has gone by then.
void videogamemode::playrefillvideo() {
    AdService* a = ads(*this);
    if (!a || !a->isReady(zoneId)) {
        setText(scene(), "refilltext", "Try again");
        return;
    }
    Ref<videogamemode> self(this);
    a->show(scene(), zoneId, [self](ShowResult r) {
        if (self) self->HandleShowResult(r);
    });
}

void videogamemode::HandleShowResult(ShowResult r) {
    // Restored before the result is looked at, so a skipped or failed reel also leaves the ride
    // running at normal speed.
    time().timeScale = 1.0f;
    if (r != ShowResult::Finished) return;
    // Moves the button out of view once the reel is paid, so the offer is not left on screen for a
    // second press.
    if (SceneObject* b = scene().findAny("refillbutton")) b->transform().setPosition({9900, 9900, 9900});
    coins = addSaturating(prefs().getInt("coins"), 10000);
    prefs().setInt("coins", coins);
    // Every reel watched through counts towards the video achievements, this one too.
    prefs().setInt("videorecord", addSaturating(prefs().getInt("videorecord"), 1));
    setText(scene(), "coins", std::to_string(coins));
}

const MessageTable* videogamemode::messages() const {
    static const MessageTable t =
        Messages<videogamemode>().on("playrefillvideo", &videogamemode::playrefillvideo).table;
    return &t;
}

} // namespace game
