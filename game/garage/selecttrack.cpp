/*
 * Turns button presses in the level window into the stored number "maa" and, for the choosers and
 * challenges, goes on into the ride. Buttons and arrows open from progress read out of the store,
 * and a click stores "maa" before a scene is loaded or restarted. Both choosers run the same
 * LevelChooser code and differ only in the Rules they return, whose offsets keep drift and lava
 * numbers apart.
 */
#include "game/garage/selecttrack.hpp"

#include "engine/core/Format.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/progress/restart.hpp"

namespace game {

using namespace engine;
using namespace garageui;

// The level series step sets maanumero first and then calls this: child 1 of its list becomes
// level 2.
void selecttrack::check() {
    if (Transform* label = transform().getChild(0)) setText(&label->object(), plainDecimal(maanumero));
    if (prefs().getInt("maxlevel") >= maanumero) setClickable(&object(), true);
}

void selecttrack::click() {
    prefs().setInt("maa", maanumero);
    sound(scene(), "soitabuttonpush");
    moveLocal(scene(), "bikeselection", {0, 0, 0});
}

const MessageTable* selecttrack::messages() const {
    static const MessageTable t =
        Messages<selecttrack>().on("check", &selecttrack::check).on("click", &selecttrack::click).table;
    return &t;
}

void leveltoggle::start() { prefs().setInt("levua", 0); }

void leveltoggle::setlevel(int levua) {
    // An out-of-range value leaves both the field and the stored "levua" as they were.
    if (levua < 0 || levua > 2) return;
    selectedlevel = levua;
    prefs().setInt("levua", levua);
}

const MessageTable* leveltoggle::messages() const {
    static const MessageTable t = Messages<leveltoggle>().on("setlevel", &leveltoggle::setlevel).table;
    return &t;
}

// -- drift and lava ----------------------------------------------------------------------------

const LevelChooser::Rules& selectdriftlevel::rules() const {
    // Drift level 12 is stored as 312 and read back as 312 - 300 = 12.
    static const Rules r{"maxdriftlevel", 300, 301, 399, 35, "trackdriftleveltext"};
    return r;
}

const LevelChooser::Rules& selectlavalevel::rules() const {
    static const Rules r{"maxlavalevel", 100, 101, 299, 149, "tracklavaleveltext"};
    return r;
}

void LevelChooser::caption() {
    const Rules& r = rules();
    setText(scene(), r.caption, "Level " + plainDecimal(selectedlevel) + " /" + plainDecimal(r.highest));
}

void LevelChooser::arrows(bool plusOpen) {
    if (Transform* minus = transform().getChild(0)) minus->object().setActive(selectedlevel > 1);
    if (Transform* plus = transform().getChild(1)) plus->object().setActive(plusOpen);
}

void LevelChooser::start() {
    const Rules& r = rules();
    maxlevel = prefs().getInt(r.maxKey);
    // Zero means no progress yet; writing 1 back makes level 1 selectable.
    if (maxlevel == 0) {
        maxlevel = 1;
        prefs().setInt(r.maxKey, 1);
    }
    const int maa = prefs().getInt("maa");
    // Resumes the last level if "maa" lies in this chooser's band, otherwise offers the highest
    // one reached.
    selectedlevel = maa >= r.readFrom && maa <= r.readTo ? maa - r.offset : maxlevel;
    caption();
    arrows(selectedlevel < maxlevel);
    // The read band is wider than the levels: a lava "maa" of 280 gives 180, which is cut to 149.
    if (selectedlevel > r.highest) {
        selectedlevel = r.highest;
        caption();
    }
}

void LevelChooser::minuslevel() {
    if (selectedlevel > 1) selectedlevel -= 1;
    caption();
    arrows(selectedlevel < maxlevel);
}

void LevelChooser::pluslevel() {
    const Rules& r = rules();
    if (selectedlevel < maxlevel) selectedlevel += 1;
    // The arrow also closes at the last level, however high the stored maximum: for drift it is
    // open at 34 and closed at 35.
    arrows(selectedlevel < maxlevel && selectedlevel <= r.highest - 1);
    caption();
}

void LevelChooser::click() {
    prefs().setInt("maa", selectedlevel + rules().offset);
    // A paused ride leaves the time scale at 0, so it is set running before the next ride.
    time().timeScale = 1;
    if (ridescene >= 0) {
        // Its own scene rides the bike on show, as the garage's other ride buttons do.
        if (scenes().activeIndex() == 0) storeRideBike(scene(), prefs());
        if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
        scenes().loadScene(ridescene);
        return;
    }
    // Without a ride scene of its own, a Player that has a parent leads to scene 0; otherwise the
    // "restart" object restarts the ride, which then finds the new "maa".
    SceneObject* player = scene().find("Player");
    if (player && player->transform().parent()) {
        scenes().loadScene(0);
    } else if (SceneObject* r = scene().find("restart")) {
        if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
        r->sendMessage("restart2");
    }
}

const MessageTable* LevelChooser::messages() const {
    static const MessageTable t = Messages<LevelChooser>()
                                      .on("click", &LevelChooser::click)
                                      .on("minuslevel", &LevelChooser::minuslevel)
                                      .on("pluslevel", &LevelChooser::pluslevel)
                                      .table;
    return &t;
}

// -- challenges --------------------------------------------------------------------------------

void startchallenge::start() {
    if (islocked == 0 || unlocklevel <= 0) return;
    // "maxlevel" is one above the last finished level: with unlocklevel 10, a stored 10 stays
    // locked and 11 opens. The saturating step keeps the smallest integer from wrapping round to a
    // huge one.
    const int finished = engine::addSaturating(prefs().getInt("maxlevel"), -1);
    if (finished < unlocklevel) {
        setText(scene(), note, "Finish level " + plainDecimal(unlocklevel) + " to open it");
        return;
    }
    islocked = 0;
    setClickable(&object(), true);
    if (!opentext.empty()) setText(&object(), opentext);
    setText(scene(), note, "");
}

void startchallenge::click() {
    // The lock is checked here too, so a click message sent to a locked button starts nothing.
    if (islocked != 0) return;
    prefs().setInt("maa", challengenumber + 101);
    storeRideBike(scene(), prefs());
    if (SceneObject* b = scene().find("bikespawn")) b->sendMessage("makeloading");
    // Challenge 0 starts lava progress over; the lava chooser's next start turns this 0 into 1.
    if (challengenumber == 0) prefs().setInt("maxlavalevel", 0);
    time().timeScale = 1;
    scenes().loadScene(ridescene);
}

const MessageTable* startchallenge::messages() const {
    static const MessageTable t = Messages<startchallenge>().on("click", &startchallenge::click).table;
    return &t;
}

} // namespace game
