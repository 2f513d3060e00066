/*
 * Measures one task from the bike's state on each physics step and reports to the parent's event
 * when the target is met. The kind decides what progress means and which way it must go.
 */
#include "game/modes/DailyTask.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/dailyevent.hpp"

namespace game {

using namespace engine;

namespace {
void showTask(Scene& s, const std::string& text) {
    if (SceneObject* o = s.find("dailytasktext"))
        if (auto* t = o->getComponent<Text>()) t->text = text;
}
} // namespace

void DailyTask::start() { showTask(scene(), text); }

bool DailyTask::reachableBy(Store& p) const {
    if (kind != Kind::Speed) return true;
    const int top = p.getInt("arvospeed");
    // A top speed of 0 or less counts as unknown and passes: with a target of 90, 0 and 90 pass
    // but 89 fails.
    return top <= 0 || static_cast<float>(top) >= target;
}

std::string DailyTask::progressText() const {
    const auto whole = [](float v) { return std::to_string(static_cast<long long>(math::round(v))); };
    switch (kind) {
    case Kind::Distance: return whole(std::max(progress, 0.0f)) + " of " + whole(target) + " m";
    case Kind::Wheelie: return whole(progress) + " of " + whole(target) + " m";
    case Kind::Speed: return whole(progress) + " of " + whole(target) + " km/h";
    case Kind::Flag: break;
    }
    // A flag task without a marker holds 1e9, so anything above 1e8 is worded instead of printed
    // as a distance.
    return progress > 1e8f ? std::string("the flag not seen") : whole(progress) + " m from the flag";
}

void DailyTask::fixedUpdate() {
    BikeControl* b = bike_.get();
    if (!b) {
        if (SceneObject* o = scene().find("mopo")) bike_.reset(o->getComponent<BikeControl>());
        b = bike_.get();
        if (!b) return;
    }
    const Vector3 at = b->transform().position();
    if (!started_) {
        started_ = true;
        // Distance counts along x from where the bike is first seen, not from the world's origin.
        startX_ = at.x;
    }
    bool done = false;
    switch (kind) {
    case Kind::Distance:
        progress = at.x - startX_;
        done = progress >= target;
        break;
    case Kind::Wheelie:
        // Keeps the best value so far, so a later, shorter wheelie does not lower it; speed works
        // alike.
        progress = std::max(progress, b->stunts().mytime);
        done = progress >= target;
        break;
    case Kind::Speed:
        progress = std::max(progress, b->drive().speed);
        done = progress >= target;
        break;
    case Kind::Flag:
        progress = flag ? Vector3::distance(flag->position(), at) : 1e9f;
        done = progress <= target;
        break;
    }
    // A target met while crashed does not count on that step.
    if (!done || b->live.crash) return;
    if (Transform* parent = transform().parent())
        if (auto* event = parent->object().getComponent<dailyevent>(); event && !event->done) event->taskDone();
}

} // namespace game
