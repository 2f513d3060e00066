/*
 * Runs the animator's state machine: it moves normalised state times on, starts and ends fades,
 * and queues and sends animation events. step drives it all: bind the bones if needed, advance,
 * pose or drop the IK goals, then dispatch events. In advance each layer moves its current state,
 * collects the events it crossed, and then either continues its fade or looks for a transition.
 * The controller is only read; play state lives in params_ and layers_, which resetToDefaults
 * builds in the controller's order so that one index serves both.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    // The key includes the object's name, so differently named objects use separate keys while
    // objects of the same name share one.
    log().warningOnce("anim:" + object().name + ":" + key, "Animator on \"" + object().name + "\": " + text);
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    // Bindings belong to the old controller, so the next ready or step has to bind again.
    bound_ = false;
    resetToDefaults();
}

void Animator::resetToDefaults() {
    params_.clear();
    layers_.clear();
    // Events queued but not yet sent are dropped with the old state; speed overrides are kept.
    events_.clear();
    if (!controller_) return;
    for (auto& p : controller_->parameters()) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (int i = 0; i < controller_->layerCount(); ++i) {
        const AnimatorLayer& l = controller_->layer(i);
        LayerRun run;
        run.weight = l.defaultWeight;
        // Without a named default the first state is used. A layer with nothing to start keeps
        // state -1, which advance skips.
        int first = l.defaultState.empty() ? (l.states.empty() ? -1 : 0) : l.stateIndex(l.defaultState);
        // The layer is stored even when it has no state to enter, so indices keep matching the
        // controller's layers.
        layers_.push_back(run);
        if (first >= 0) enter(layers_.back(), first, 0.0f);
    }
}

bool Animator::ready() {
    if (!controller_) return false;
    if (!bound_) rebind();
    return true;
}

// -- parameters ------------------------------------------------------------------------------

int Animator::param(std::string_view name, ParameterType expected, bool typed) const {
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0) {
        warnOnce("param:" + std::string(name), "no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    ParameterType t = controller_->parameters()[static_cast<size_t>(i)].type;
    // An untyped lookup lets Float, Int and Bool stand in for each other, but a trigger only ever
    // matches a trigger.
    bool fits = t == expected || (!typed && (t == ParameterType::Trigger) == (expected == ParameterType::Trigger));
    if (!fits) {
        warnOnce("paramtype:" + std::string(name), "parameter \"" + std::string(name) + "\" is of another type");
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float v) {
    // The value is stored as given, even NaN; leaves and stateSpeed guard against that when they
    // read it.
    if (int i = param(name, ParameterType::Float, true); i >= 0) params_[static_cast<size_t>(i)].f = v;
}
void Animator::setInteger(std::string_view name, int v) {
    if (int i = param(name, ParameterType::Int, true); i >= 0) params_[static_cast<size_t>(i)].i = v;
}
void Animator::setBool(std::string_view name, bool v) {
    if (int i = param(name, ParameterType::Bool, true); i >= 0) params_[static_cast<size_t>(i)].b = v;
}
void Animator::setTrigger(std::string_view name) {
    // A trigger shares the bool slot and stays set until resetTrigger, a reset to defaults or a
    // transition that tests it clears it.
    if (int i = param(name, ParameterType::Trigger, true); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, ParameterType::Trigger, true); i >= 0) params_[static_cast<size_t>(i)].b = false;
}
float Animator::getFloat(std::string_view name) const {
    int i = param(name, ParameterType::Float, true);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    int i = param(name, ParameterType::Int, true);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
bool Animator::getBool(std::string_view name) const {
    // A trigger reads as a bool that stays set until a transition takes it.
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    // Triggers are answered before the typed lookup, which would warn that the parameter is not a
    // Bool.
    if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == ParameterType::Trigger)
        return params_[static_cast<size_t>(i)].b;
    i = param(name, ParameterType::Bool, true);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->parameterIndex(name) >= 0;
}

// -- layers and states -----------------------------------------------------------------------

int Animator::getLayerIndex(std::string_view name) const {
    for (int i = 0; controller_ && i < controller_->layerCount(); ++i)
        if (controller_->layer(i).name == name) return i;
    return -1;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return 0.0f;
    }
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return;
    }
    // A NaN would pass through clamp unchanged, so non-finite weights become 0 first.
    layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

// Returns nullptr for any index out of range, including the -1 of an idle layer, so callers need
// just one check. The pointer leads into the controller's own data.
const AnimatorState* Animator::stateOf(int layer, int state) const {
    if (!controller_ || layer < 0 || layer >= controller_->layerCount() || state < 0) return nullptr;
    const AnimatorLayer& l = controller_->layer(layer);
    return state < static_cast<int>(l.states.size()) ? &l.states[static_cast<size_t>(state)] : nullptr;
}

bool Animator::hasState(int layer, std::string_view state) const {
    return controller_ && layer >= 0 && layer < controller_->layerCount() &&
           controller_->layer(layer).stateIndex(state) >= 0;
}

// A negative layer searches from layer 0 up and takes the first match; otherwise only the given
// layer counts. The result indexes both the controller's layers and layers_.
int Animator::findLayerWith(std::string_view state, int layer, const char* what) const {
    if (layer >= 0) {
        if (hasState(layer, state)) return layer;
    } else {
        for (int i = 0; controller_ && i < controller_->layerCount(); ++i)
            if (controller_->layer(i).stateIndex(state) >= 0) return i;
    }
    warnOnce(std::string(what) + ":" + std::string(state) + ":" + std::to_string(layer),
             std::string(what) + ": no state \"" + std::string(state) + "\"" +
                 (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
    return -1;
}

// Switches at once and cancels any running fade. The state is marked fresh so that an event placed
// exactly at its start time still fires.
void Animator::enter(LayerRun& run, int state, float normalizedTime) {
    run.current = {state, std::isfinite(normalizedTime) ? normalizedTime : 0.0, true};
    run.next = {};
    run.fading = false;
    run.fadeElapsed = run.fadeDuration = 0;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    int l = findLayerWith(state, layer, "play");
    if (l < 0) return;
    enter(layers_[static_cast<size_t>(l)], controller_->layer(l).stateIndex(state), normalizedTime);
}

void Animator::crossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    // Written as a negation so that a NaN duration also becomes an immediate play.
    if (!(seconds > 0.0f)) {
        play(state, layer, normalizedTime);
        return;
    }
    int l = findLayerWith(state, layer, "crossFade");
    if (l < 0) return;
    LayerRun& run = layers_[static_cast<size_t>(l)];
    // A fade that is cut short keeps whichever side showed more.
    if (run.fading && run.fadeElapsed >= 0.5f * run.fadeDuration) run.current = run.next;
    run.next = {controller_->layer(l).stateIndex(state), std::isfinite(normalizedTime) ? normalizedTime : 0.0, true};
    run.fading = true;
    run.fadeElapsed = 0;
    run.fadeDuration = seconds;
}

void Animator::setStateSpeed(std::string_view state, float stateSpeed) {
    bool any = false;
    for (int i = 0; controller_ && i < controller_->layerCount(); ++i)
        any |= controller_->layer(i).stateIndex(state) >= 0;
    if (!any) {
        warnOnce("speed:" + std::string(state), "setStateSpeed: no state \"" + std::string(state) + "\"");
        return;
    }
    // Stored by name, so it applies in every layer with that state. It replaces the state's own
    // speed, but a speed parameter still multiplies it.
    speedOverrides_[std::string(state)] = std::isfinite(stateSpeed) ? stateSpeed : 0.0f;
}

const Animator::Leaf* Animator::heaviest(const std::vector<Leaf>& ls) {
    const Leaf* best = nullptr;
    for (auto& l : ls)
        if (!best || l.weight > best->weight) best = &l;
    return best;
}

// Flattens a motion into weighted clips, appending to out; nested blends multiply their weights on
// the way down. The clip pointers are borrowed from the controller, so a list must not outlive it.
void Animator::leaves(const Motion& m, float weight, std::vector<Leaf>& out) const {
    if (m.clip) {
        out.push_back({m.clip.get(), weight});
        return;
    }
    if (!m.blend || m.blend->children.empty()) return;
    const auto& kids = m.blend->children;
    float v = getFloat(m.blend->parameter);
    if (!std::isfinite(v)) v = 0.0f;
    // Values beyond either end use the end child alone at full weight. The search below relies on
    // thresholds in ascending order.
    if (kids.size() == 1 || v <= kids.front().threshold) return leaves(kids.front().motion, weight, out);
    if (v >= kids.back().threshold) return leaves(kids.back().motion, weight, out);
    for (size_t i = 0; i + 1 < kids.size(); ++i) {
        float lo = kids[i].threshold, hi = kids[i + 1].threshold;
        if (v > hi) continue;
        // For thresholds 0, 2 and 6 and a value of 3, the pair is 2 and 6 and t is 0.25, giving
        // weights 0.75 and 0.25. A value right on a threshold yields that child alone.
        float t = hi > lo ? (v - lo) / (hi - lo) : 1.0f;
        if (t < 1.0f) leaves(kids[i].motion, weight * (1.0f - t), out);
        if (t > 0.0f) leaves(kids[i + 1].motion, weight * t, out);
        return;
    }
}

float Animator::stateSpeed(int layer, int state) const {
    const AnimatorState* s = stateOf(layer, state);
    if (!s) return 0.0f;
    auto it = speedOverrides_.find(s->name);
    float v = it != speedOverrides_.end() ? it->second : s->speed;
    // The parameter scales whichever speed was chosen: an override of 2 with a parameter of 0.5
    // plays at 1.
    if (!s->speedParameter.empty()) v *= getFloat(s->speedParameter);
    return std::isfinite(v) ? v : 0.0f;
}

float Animator::stateLength(int layer, int state) const {
    const AnimatorState* s = stateOf(layer, state);
    if (!s) return 0.0f;
    // This scratch list is shared with stateLoops and collectEvents, so no pointer into it may be
    // kept across a call to any of them.
    std::vector<Leaf>& ls = infoScratch_;
    ls.clear();
    leaves(s->motion, 1.0f, ls);
    float sum = 0, w = 0;
    for (auto& l : ls) {
        sum += l.clip->length() * l.weight;
        w += l.weight;
    }
    // The average is weighted: clips of 1 s at 0.75 and 2 s at 0.25 give 1.25 s. A state without
    // clips counts as 1 s long, so its time still moves and exit times can be reached.
    return w > 0 ? sum / w : 1.0f;
}

bool Animator::stateLoops(int layer, int state) const {
    const AnimatorState* s = stateOf(layer, state);
    if (!s) return false;
    std::vector<Leaf>& ls = infoScratch_;
    ls.clear();
    leaves(s->motion, 1.0f, ls);
    // In a blend the clip with the greatest weight decides, so the answer can change as the blend
    // parameter moves.
    const Leaf* best = heaviest(ls);
    return best && best->clip->loop;
}

AnimatorStateInfo Animator::info(int layer, const Playing& p) const {
    AnimatorStateInfo i;
    const AnimatorState* s = stateOf(layer, p.state);
    // An unknown or idle state gives the default info, recognisable by its empty name.
    if (!s) return i;
    i.name = s->name;
    i.layer = layer;
    i.normalizedTime = static_cast<float>(p.time);
    i.length = stateLength(layer, p.state);
    i.speed = stateSpeed(layer, p.state);
    i.loop = stateLoops(layer, p.state);
    return i;
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return {};
    }
    return info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::getNextStateInfo(int layer) const {
    // Having no next state is normal, so this returns the empty info without a warning.
    if (layer < 0 || layer >= layerCount() || !layers_[static_cast<size_t>(layer)].fading) return {};
    return info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fading;
}

// -- advancing -------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        int i = controller_->parameterIndex(c.parameter);
        if (i < 0) {
            warnOnce("cond:" + c.parameter,
                     "a transition to \"" + t.to + "\" tests the missing parameter \"" + c.parameter + "\"");
            return false;
        }
        const ParamValue& v = params_[static_cast<size_t>(i)];
        ParameterType type = controller_->parameters()[static_cast<size_t>(i)].type;
        // Numeric modes read the integer slot for Int and the float slot for other types, while If
        // and IfNot read the bool slot, which is also where a pending trigger sits.
        float n = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v.b; break;
        case ConditionMode::IfNot: ok = !v.b; break;
        case ConditionMode::Greater: ok = n > c.threshold; break;
        case ConditionMode::Less: ok = n < c.threshold; break;
        case ConditionMode::Equals: ok = n == c.threshold; break;
        case ConditionMode::NotEqual: ok = n != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition that is taken, so a trigger tested by one that failed stays set
// for a later step.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (auto& c : t.conditions) {
        int i = controller_->parameterIndex(c.parameter);
        if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == ParameterType::Trigger)
            params_[static_cast<size_t>(i)].b = false;
    }
}

// Takes at most one transition, the first in list order that qualifies within each pass. `before`
// is the current state's time ahead of this step's advance, needed to see whether an exit time was
// crossed.
void Animator::checkTransitions(int layer, double before) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& l = controller_->layer(layer);
    const AnimatorState* current = stateOf(layer, run.current.state);
    if (!current) return;
    // Transitions from any state are tested first, as they are the interruptions (a fall, a trick).
    for (int pass = 0; pass < 2; ++pass)
        for (auto& t : l.transitions) {
            bool fromAny = t.from.empty();
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != current->name) continue;
            int dest = l.stateIndex(t.to);
            if (dest < 0) {
                warnOnce("to:" + t.to, "a transition leads to the missing state \"" + t.to + "\"");
                continue;
            }
            // Without this an any-state transition whose conditions stay true would restart its
            // own target again and again.
            if (fromAny && dest == run.current.state && !t.canTransitionToSelf) continue;
            if (!t.hasExitTime && t.conditions.empty()) continue; // would fire every step
            if (t.hasExitTime) {
                double now = run.current.time;
                bool reached;
                // A looping state offers an early exit once per pass. With exit time 0.9, going
                // from 1.7 to 1.95 lifts the floor from 0 to 1 and counts; going from 1.95 to 2.1
                // does not. Other cases only need the time to be at or past the exit.
                if (t.exitTime < 1.0f && stateLoops(layer, run.current.state))
                    reached = std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
                else reached = now >= t.exitTime;
                if (!reached) continue;
            }
            if (!conditionsHold(t)) continue;
            // Triggers are cleared before the switch, so the same one cannot fire another
            // transition on the next step.
            consumeTriggers(t);
            if (t.duration > 0.0f) {
                run.next = {dest, t.offset, true};
                run.fading = true;
                run.fadeElapsed = 0;
                run.fadeDuration = t.duration;
            } else {
                enter(run, dest, t.offset);
            }
            return;
        }
}

void Animator::collectEvents(int layer, const Playing& p, double before) {
    const AnimatorState* s = stateOf(layer, p.state);
    if (!s) return;
    std::vector<Leaf>& ls = infoScratch_;
    ls.clear();
    leaves(s->motion, 1.0f, ls);
    // In a blend only the clip that shows most speaks, so two footstep clips do not both fire.
    const Leaf* best = heaviest(ls);
    if (!best || best->clip->events().empty()) return;
    const AnimationClip& clip = *best->clip;
    double now = p.time;
    for (auto& e : clip.events()) {
        // Shifting by the event's time puts each firing on a whole number. For an event at 0.5 and
        // a step from 1.4 to 1.6, lo is 0.9 and hi is 1.1, so only pass 1 fires.
        double lo = before - e.normalizedTime, hi = now - e.normalizedTime;
        long first, last; // the passes k whose event time k + e was crossed
        if (hi >= lo) {
            // The start of the interval is excluded because the previous step already covered it,
            // except for a fresh state, whose start nobody has reported yet.
            first = static_cast<long>(p.fresh ? std::ceil(lo) : std::floor(lo) + 1);
            last = static_cast<long>(std::floor(hi));
        } else {
            // Playing backwards mirrors this: the new time is included and the old one only when
            // fresh.
            first = static_cast<long>(std::ceil(hi));
            last = static_cast<long>(p.fresh ? std::floor(lo) : std::ceil(lo) - 1);
        }
        // A clip that does not loop has only pass 0, though its state's time keeps growing past 1.
        if (!clip.loop) {
            first = std::max(first, 0L);
            last = std::min(last, 0L);
        }
        // A runaway speed must not flood the frame with calls.
        last = std::min(last, first + 63);
        for (long k = first; k <= last; ++k) events_.push_back({e.operation, e.value});
    }
}

void Animator::advance(float dt) {
    if (!ready() || !std::isfinite(dt)) return;
    // A negative speed plays backwards. At zero speed times and fades stand still, but transitions
    // are still checked.
    dt *= std::isfinite(speed) ? speed : 0.0f;
    for (int i = 0; i < layerCount(); ++i) {
        LayerRun& run = layers_[static_cast<size_t>(i)];
        if (run.current.state < 0) continue;
        // The base layer always sends events; other layers do so only while they have weight.
        bool heard = i == 0 || run.weight > 0.0f;
        double before = run.current.time;
        // The floor on the length avoids a division by zero.
        float len = std::max(stateLength(i, run.current.state), 1e-4f);
        // Seconds become a share of the state's length: 0.5 s at speed 1 in a 2 s state adds 0.25.
        run.current.time += static_cast<double>(dt * stateSpeed(i, run.current.state) / len);
        if (heard) collectEvents(i, run.current, before);
        // Cleared even when the layer was not heard, so a start event missed at zero weight does
        // not fire later.
        run.current.fresh = false;
        if (run.fading) {
            double nextBefore = run.next.time;
            float nextLen = std::max(stateLength(i, run.next.state), 1e-4f);
            run.next.time += static_cast<double>(dt * stateSpeed(i, run.next.state) / nextLen);
            if (heard) collectEvents(i, run.next, nextBefore);
            run.next.fresh = false;
            // The absolute value lets a fade finish during backward playback too.
            run.fadeElapsed += std::fabs(dt);
            if (run.fadeElapsed >= run.fadeDuration) {
                // The incoming state keeps the time it reached during the fade. Transitions are
                // tested again from the next step, as this branch never checks them.
                run.current = run.next;
                run.next = {};
                run.fading = false;
            }
        } else {
            checkTransitions(i, before);
        }
    }
}

void Animator::dispatchEvents() {
    if (events_.empty()) return;
    std::vector<PendingEvent> due;
    // Handlers may start states or queue more events, so the list is moved out first and the loop
    // never runs over a changing vector.
    due.swap(events_);
    for (auto& e : due) {
        // Any handler may destroy this animator; the remaining events are then dropped before
        // object() is touched.
        if (destroyed()) return;
        object().sendMessage(e.operation, e.value);
    }
}

void Animator::step(float dt, bool pose) {
    // The bones' rest is taken at the first step whether it poses or not, so a later pose starts
    // from the same rest either way.
    if (controller_ && !bound_) rebind();
    advance(dt);
    if (pose) {
        poseBones();
    } else if (ikPass) {
        dropGoals();
    }
    // Events go last, when the bones already show this step, and because a handler may destroy the
    // animator nothing follows that uses it.
    dispatchEvents();
}

void Animator::poseNow() {
    // Off, or not started yet (its object still waking), it has no pose of this moment to give.
    if (!started() || !isLive()) return;
    poseBones();
}

void Animator::poseBones() {
    // The pose comes before IK because a goal without a set position or rotation uses where the
    // pose put the bone.
    applyPose();
    solveIK();
}

} // namespace engine
