/*
 * Runs one timed task from the draw to the end screen. start() leaves a single child active as the
 * task; fixedUpdate() counts the clock down and fails the event on a crash or when time runs out,
 * while taskDone() pays the reward. The first of these to happen sets `done`, and nothing is paid
 * or failed after that. figures() reads the drawn task, so both endings build their text before
 * they have the object destroyed.
 */
#include "game/modes/dailyevent.hpp"

#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/DailyTask.hpp"
#include "game/progress/EndScreen.hpp"

namespace game {

using namespace engine;

namespace {
void showTask(Scene& s, const char* text) {
    if (SceneObject* o = s.find("dailytasktext"))
        if (auto* t = o->getComponent<Text>()) t->text = text;
}
} // namespace

void dailyevent::start() {
    if (SceneObject* o = scene().find("timeattacktext")) timetext = o->getComponent<Text>();
    Transform& t = transform();
    const int n = std::min(4, t.childCount());
    // Only what this bike can do is asked of it; one draw from those keeps it the seed's.
    std::vector<int> fair;
    for (int i = 0; i < n; ++i) {
        auto* task = t.getChild(i)->object().getComponent<DailyTask>();
        // A child without a DailyTask has nothing to rule it out, so it stays in the draw.
        if (!task || task->reachableBy(prefs())) fair.push_back(i);
    }
    // With no task in reach the draw is made among all four, as it needs at least one entry. An
    // index beyond the last child is caught by the bounds checks below and in task().
    if (fair.empty())
        for (int i = 0; i < 4; ++i) fair.push_back(i);
    // The draw gives a place in `fair`, not a child: with {0, 2, 3} a draw of 1 picks child 2. The
    // method is named through Component because the field `random` hides it.
    random = fair[static_cast<size_t>(this->Component::random().range(0, static_cast<int>(fair.size())))];
    for (int i = 0; i < n; ++i) t.getChild(i)->object().setActive(false);
    if (random < t.childCount()) t.getChild(random)->object().setActive(true);
}

DailyTask* dailyevent::task() const {
    const Transform& t = transform();
    if (random < 0 || random >= t.childCount()) return nullptr;
    return t.getChild(random)->object().getComponent<DailyTask>();
}

const char* dailyevent::titleFor(bool ok) { return ok ? "Daily event done!" : "Daily event failed"; }

std::string dailyevent::figures(const char* how) const {
    std::string out;
    if (const DailyTask* t = task()) out += "Task: " + t->goal + "\n";
    out += std::string(how) + "\n";
    // Only a failed event shows how far the task got; a met one shows its reward instead.
    if (const DailyTask* t = task(); t && !succeeded) out += "Best: " + t->progressText() + "\n";
    out += succeeded ? "Reward: " + std::to_string(paid) + " coins" : std::string("Reward: none");
    return out;
}

void dailyevent::fixedUpdate() {
    if (done) return;
    BikeControl* b = bike_.get();
    if (!b)
        if (SceneObject* o = scene().find("mopo")) {
            // Kept after the first find, so the search by name runs only while there is no bike to
            // refer to.
            bike_.reset(o->getComponent<BikeControl>());
            b = bike_.get();
        }
    if (b && b->live.crash) {
        fail("You crashed");
        return;
    }
    mytime -= 0.02f;
    secondsTaken += 0.02f;
    if (timetext) {
        // Into the text's own storage: the clock is written every step.
        const std::string left = formatNumber(mytime, "0.#");
        timetext->text.assign(left).append(" S. time left");
    }
    // Ends when less than 1 is left, not at 0: from 30 that is after about 29 seconds.
    if (mytime < 1) {
        if (SceneObject* player = scene().find("Player"))
            if (auto* rider = player->getComponent<BikeAnimation>()) rider->kaatuunytt();
        fail("Time is up!");
    }
}

void dailyevent::fail(const char* how) {
    done = true;
    if (timetext) timetext->text.clear();
    showTask(scene(), how);
    const std::string shown = figures(how);
    showEndScreen(scene(), titleFor(false), shown);
    scene().destroy(&object());
}

void dailyevent::taskDone() {
    engine::StoreBatch batch(prefs()); // its keys reach the disk together or not at all
    if (done) return;
    succeeded = true;
    Store& p = prefs();
    // Must be set before figures() is called, which prints it as the reward.
    paid = reward;
    p.setInt("coins", engine::addSaturating(p.getInt("coins"), paid));
    if (BikeControl* b = bike_.get()) {
        // The bike's own count is brought up to date along with the store, since the counter on
        // screen is drawn from it.
        b->score.coins = p.getInt("coins");
        if (Text* t = b->found().cointext.get()) t->text = std::to_string(b->score.coins);
        // The event is the ride: it is over, and the bike rolls out.
        b->live.ready = 0;
    }
    const std::string shown = figures(("Done in " + formatNumber(secondsTaken, "0.0") + " s").c_str());
    // Sets `done` and has this object destroyed, which is why the text was made beforehand.
    kill();
    showTask(scene(), "Daily event done!");
    showEndScreen(scene(), titleFor(true), shown);
}

// Also reached by the message "kill"; on that path the event ends without reward or end screen.
void dailyevent::kill() {
    if (done) return;
    done = true;
    if (timetext) timetext->text.clear();
    scene().destroy(&object());
}

const MessageTable* dailyevent::messages() const {
    static const MessageTable t = Messages<dailyevent>().on("kill", &dailyevent::kill).table;
    return &t;
}

} // namespace game
