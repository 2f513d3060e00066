/*
 * Runs a drag race from the start lights to the finish. starttii() finds the screen objects and
 * starts the clock; fixedUpdate() moves it on by 0.02 a step, gives the cues near 2, 4, 6 and 8,
 * watches for a false start up to kGo and times the launch after it. itsemaaliin() takes the run's
 * time, pays the coins and saves a better record. `playing` is 1 only while a run is on: a false
 * start or a finish clears it, and resettii() sets it again for another run.
 */
#include "game/modes/draglogic.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Format.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/ModeTexts.hpp"
#include "game/progress/EndScreen.hpp"

namespace game {

using namespace engine;
using modes::setText;

void draglogic::start() {
    bestreaction = prefs().getFloat("reaction");
    besttime1 = prefs().getFloat("besttime1");
    // A stored time below 1 counts as no time. 666 takes its place, so the first run under that is
    // a record, and the texts print "none yet" until then.
    if (besttime1 < 1) besttime1 = 666;
    maa = prefs().getInt("maa");
    starttii();
}

void draglogic::starttii() {
    playing = 1;
    // From -2 the first cue is about four seconds away; resettii() starts at 0, which leaves about
    // two.
    mytimer = -2;
    cue_ = 0;
    textt.reset(scene().find("current wheelie"));
    valot.reset(scene().find("startlights"));
    valot2.reset(scene().find("startlights2"));
    valot3.reset(scene().find("startlights3"));
    laptime.reset(scene().find("timetogold"));
    startRoutine(findmopo());
    itsemaalissa = 0;
}

Routine draglogic::findmopo() {
    // Until this second has passed bike() gives null, so the steps that need the bike are skipped,
    // the false start check among them.
    co_await WaitSeconds{1.0f};
    mopo.reset(scene().find("mopo"));
}

BikeControl* draglogic::bike() {
    SceneObject* o = mopo.get();
    return o ? o->getComponent<BikeControl>() : nullptr;
}

// A null picture leaves that light as it is, so a cue can change one light without touching the
// others.
void draglogic::lights(const std::shared_ptr<Image>& a, const std::shared_ptr<Image>& b,
                       const std::shared_ptr<Image>& c) {
    if (a) modes::showPicture(valot.get(), a);
    if (b) modes::showPicture(valot2.get(), b);
    if (c) modes::showPicture(valot3.get(), c);
}

void draglogic::play(const ClipPtr& clip) {
    if (!clip) return;
    if (auto* source = object().getComponent<AudioSource>()) source->playOneShot(clip);
}

void draglogic::fixedUpdate() {
    if (playing != 1) return;
    mytimer += 0.02f;
    // Each cue belongs to the one step whose clock falls in its window; the count keeps a
    // rounding error from giving it twice.
    if (cue_ == 0 && mytimer > 1.99f && mytimer < 2.02f) {
        cue_ = 1;
        setText(textt.get(), "Ready");
        play(startsound1);
        lights(valo0, nullptr, nullptr);
    } else if (cue_ == 1 && mytimer > 3.99f && mytimer < 4.02f) {
        cue_ = 2;
        setText(textt.get(), "Set");
        play(startsound1);
        lights(nullptr, valo0, nullptr);
    } else if (cue_ == 2 && mytimer > 5.99f && mytimer < 6.02f) {
        cue_ = 3;
        setText(textt.get(), "Go!");
        // The picture is borrowed from the bike's own lightoff object. If any link is missing,
        // "warninglight" keeps what it shows and the cue goes on.
        if (BikeControl* b = bike(); b && b->level.lightoff) {
            if (SceneObject* warning = scene().find("warninglight")) {
                // The bike's warning picture is a child object carrying the sprite.
                if (auto* sprite = b->level.lightoff->getComponent<SpriteRenderer>())
                    modes::showPicture(warning, sprite->sprite);
            }
        }
        play(startsound2);
        lights(valo2, valo2, valo2);
    } else if (cue_ == 3 && mytimer > 7.99f && mytimer < 8.02f) {
        cue_ = 4;
        lights(valo1, valo1, valo1);
    }

    // Up to and including kGo only the false start check runs. Everything below can rely on
    // sinceGo being above 0.
    if (mytimer <= kGo) {
        if (BikeControl* b = bike()) checkFalseStart(*b);
        return;
    }
    const float sinceGo = mytimer - kGo;
    if (itsemaalissa == 0) setText(laptime.get(), formatNumber(sinceGo, "#.###") + " S.");
    BikeControl* b = bike();
    if (!b) return;
    // The bike counts as held back here. The Z rotation lock is added to the locks already set,
    // and liikkuuko moves from 0 to 1, the state from which a launch can be timed.
    if (b->input.accelFwd == 0 || b->input.accelBack == -1) {
        if (b->body().myRigidbody)
            b->body().myRigidbody->setConstraints(b->body().myRigidbody->constraints() | BodyLocks::FreezeRotationZ);
        if (liikkuuko == 0) liikkuuko = 1;
    }
    // The first step with accelFwd at 1 and accelBack at 0 after that is the launch. Moving on to
    // 2 means one reaction a run, however often the rider lets go later.
    if (liikkuuko == 1 && b->input.accelFwd == 1 && b->input.accelBack == 0) {
        liikkuuko = 2;
        said = 1;
        myreaction = sinceGo < 0.01f ? 0.01f : sinceGo;
        if (bestreaction > sinceGo) {
            prefs().setFloat("reaction", sinceGo);
            bestreaction = sinceGo;
        }
    }
}

// The first call only notes where the bike stands. Later calls compare with that place, and a
// shift of more than kCreep along X, forward or back, ends the run.
void draglogic::checkFalseStart(BikeControl& b) {
    const float x = b.transform().position().x;
    if (!lineKnown_) {
        lineKnown_ = true;
        lineX_ = x;
        return;
    }
    if (std::fabs(x - lineX_) <= kCreep) return;
    // A run timed from "Go!" with the bike already rolling would beat every clean launch.
    falseStart = true;
    playing = 0;
    // Overwrites the rider's input, so the bike is not driven on behind the window.
    b.input.accelFwd = 0;
    b.input.accelBack = -1;
    setText(textt.get(), "False start");
    setText(laptime.get(), "");
    showEndScreen(scene(), "False start", falseStartText(besttime1));
}

// Any best below 666 is printed as a time; 666 itself means there is none.
std::string draglogic::falseStartText(float best) {
    return "Moved before \"Go!\"\nNo time, no coins\nRecord: " +
           (best < 666 ? formatNumber(best, "#.###") + " S." : std::string("none yet"));
}

// The first line becomes the title and the rest the figures, with empty lines dropped: "A\nB\n\nC"
// gives the title "A" and the figures "B\nC". A text of one line leaves the figures empty.
void draglogic::splitResult(const std::string& result, std::string& title, std::string& figures) {
    const size_t end = result.find('\n');
    title = result.substr(0, end);
    figures.clear();
    if (end == std::string::npos) return;
    size_t from = end + 1;
    while (from <= result.size()) {
        size_t to = result.find('\n', from);
        // The end of the text closes the last line. `from` then goes one past the size, which ends
        // the loop.
        if (to == std::string::npos) to = result.size();
        if (to > from) figures += (figures.empty() ? "" : "\n") + result.substr(from, to - from);
        from = to + 1;
    }
}

// Sets up another run without new look-ups: the texts, lights and bike found earlier are kept.
void draglogic::resettii() {
    falseStart = false;
    // Makes the next check note the bike's place afresh, instead of measuring from where the last
    // run began.
    lineKnown_ = false;
    itsemaalissa = 0;
    liikkuuko = 0;
    said = 0;
    playing = 1;
    mytimer = 0;
    cue_ = 0;
    if (SceneObject* menu = scene().find("gamemenu"))
        if (Transform* bar = menu->transform().getChild(0)) bar->setLocalPosition({0, 0, 0});
    lights(valo1, valo1, valo1);
}

std::string draglogic::resultText(bool record, float reaction, float runTime, float best) {
    // Three decimals at most and no leading zero, so the texts put the zero in themselves.
    const std::string r = formatNumber(reaction, "#.###");
    // A reaction of 0.345 comes out as ".345", which the "0" in the text completes; 1.2 is already
    // whole and gets the text without it.
    const std::string t = formatNumber(runTime, "#.###");
    const std::string coins = std::to_string(kRunCoins);
    if (record)
        return "New record!\n" + coins + (reaction < 1 ? " coins\n\n Reaction: 0" : " coins\n\n Reaction: ") + r +
               "\n Time:" + t;
    // Only this text names the best time, which still stands because the run did not beat it.
    return "Good run!\n" + coins + (reaction < 1 ? " coins\n\nReaction: 0" : " coins\n\n Reaction: ") + r +
           "\n Time:" + t + "\n\nRecord: " + floatText(best);
}

void draglogic::itsemaaliin() {
    // The finish counts once a run, and only after "Go!": a rider who jumped the start and
    // crossed the line before the lights would otherwise get a time below zero as a record.
    if (itsemaalissa == 1 || playing != 1 || mytimer <= kGo) return;
    const float runTime = mytimer - kGo;
    if (BikeControl* b = bike()) b->input.accelBack = -1;
    itsemaalissa = 1;
    mylaptime = runTime;
    // Paid for each finished run, record or not. The returned balance goes straight to the
    // counter.
    coins = modes::payCoins(prefs(), kRunCoins);
    modes::showCoins(scene(), coins);
    // Judged against the old best, which is replaced only after the text is made. An equal time is
    // not a record.
    const bool record = besttime1 > runTime;
    std::string title, figures;
    splitResult(resultText(record, myreaction, runTime, besttime1), title, figures);
    showEndScreen(scene(), title, figures);
    if (record) {
        prefs().setFloat("besttime1", runTime);
        besttime1 = runTime;
    }
    // Stops the clock and the cues, and turns away another finish until a new run is started.
    playing = 0;
}

const MessageTable* draglogic::messages() const {
    static const MessageTable table = Messages<draglogic>()
                                          .on("starttii", &draglogic::starttii)
                                          .on("resettii", &draglogic::resettii)
                                          .on("itsemaaliin", &draglogic::itsemaaliin)
                                          .table;
    return &table;
}

} // namespace game
