/*
 * Gives components access to their world through the owning object, and turns activation, enabling
 * and destruction into the behaviour hooks. Flags on the behaviour keep the hooks in step: awake()
 * runs once, onEnable() and onDisable() come in pairs, and start() is not called here but queued
 * in the scene's `pendingStart_`. Routines and timers are held by the scene, with the behaviour
 * passed along as their owner.
 */
#include "engine/scene/Component.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

// The flag is shared, so whoever still holds the token reads false after the component is gone.
Component::~Component() { *alive_ = false; }

// `object_` is still null while a component is being constructed, so neither these nor the
// accessors below can be used in a constructor; awake() is the first hook that can.
Transform& Component::transform() const { return object_->transform(); }
Context& Component::context() const { return object_->context(); }
Scene& Component::scene() const { return object_->scene(); }

// A component asking for a part its world was built without is a set-up mistake, not a state to
// run on: the message names the missing part.
template <class T>
static T& need(T* p, const char* missing) {
    WHEELIE_ASSERT(p, missing);
    return *p;
}

Time& Component::time() const { return need(context().time, "this world has no time"); }
Store& Component::prefs() const { return need(context().prefs, "this world has no prefs"); }
Input& Component::input() const { return need(context().input, "this world has no input"); }
Audio& Component::audio() const { return need(context().audio, "this world has no audio"); }
PhysicsWorld& Component::physics() const { return need(context().physics, "this world has no physics"); }
Log& Component::log() const { return need(context().log, "this world has no log"); }
Random& Component::random() const { return need(context().random, "this world has no random"); }
Gui& Component::gui() const { return need(context().gui, "this world has no gui"); }
SceneManager& Component::scenes() const { return need(context().scenes, "this world has no scenes"); }
TemplateRegistry& Component::templates() const { return need(context().templates, "this world has no templates"); }
Services& Component::services() const { return need(context().services, "this world has no services"); }

// ---------------------------------------------------------------------------------------------

Behaviour::~Behaviour() = default;

// Does not look at enabled or active state, so a disabled behaviour still answers. The argument's
// kind is not checked either: an operation taking an int gets 2 from Value(2.7f) and 0 from a
// text.
bool Behaviour::call(std::string_view name, const Value& arg) {
    const MessageTable* t = messages();
    if (!t) return false;
    const MessageTable::Call* c = t->find(name);
    if (!c) return false;
    (*c)(*this, arg);
    return true;
}

bool Behaviour::isLive() const { return enabled_ && !destroyed() && object().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is kept even when no hook may run yet; onObjectActivated() acts on it later.
    if (!awoken_ || destroyed() || !object().activeInHierarchy()) return;
    if (on) {
        // Set before the hook, so that an onEnable() which disables the behaviour again still gets
        // its onDisable().
        enableNotified_ = true;
        onEnable();
        if (!started_ && !startQueued_) {
            // Keeps a behaviour switched off and on again before its start() from being queued
            // twice.
            startQueued_ = true;
            scene().pendingStart_.push_back(this);
        }
    } else if (enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

void Behaviour::onCreated() {
    // A behaviour's message table is made on its first use; made here, with the object, the first
    // message sent in the middle of a ride costs nothing.
    (void)messages();
    // An object created inactive gets its awake() on its first activation instead.
    if (object().activeInHierarchy()) onObjectActivated();
}

void Behaviour::onObjectActivated() {
    if (!awoken_) {
        // Set before awake(), so activation from within the hook cannot run it a second time.
        awoken_ = true;
        awake();
        // awake() may have destroyed the behaviour or deactivated its object; neither onEnable()
        // nor start() should follow then.
        if (destroyed() || !object().activeInHierarchy()) return;
    }
    if (enabled_ && !enableNotified_) {
        enableNotified_ = true;
        onEnable();
    }
    // `enabled_` is read afresh because onEnable() may have cleared it.
    if (enabled_ && !started_ && !startQueued_) {
        startQueued_ = true;
        scene().pendingStart_.push_back(this);
    }
}

// Timers are left in place here, unlike on destruction. `started_` stays set as well, so start()
// does not run again on the next activation.
void Behaviour::onObjectDeactivated() {
    scene().routines().stopAll(this);
    if (enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

void Behaviour::onComponentDestroy() {
    scene().routines().stopAll(this);
    scene().cancelTimers(this, {}, true);
    if (enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
    // A behaviour that never woke has nothing to undo and gets no onDestroy().
    if (awoken_) onDestroy();
}

std::uint64_t Behaviour::startRoutine(Routine routine) {
    // Asks about the object, not `enabled_`: a disabled behaviour on an active object can still
    // start routines. A refused routine returns 0.
    if (destroyed() || !object().activeInHierarchy()) {
        // Like a routine stopped by deactivation: it never runs.
        log().warningOnce("routine-inactive:" + object().name,
                          "routine not started: \"" + object().name + "\" is inactive");
        return 0;
    }
    return scene().routines().start(this, std::move(routine));
}

void Behaviour::stopRoutine(std::uint64_t id) { scene().routines().stop(id); }
void Behaviour::stopAllRoutines() { scene().routines().stopAll(this); }

void Behaviour::invoke(std::string_view operation, float delay) {
    // The due time is absolute: a delay of 2 at time 10 falls due at 12. The period of -1 marks a
    // single call.
    scene().addTimer({this, std::string(operation), {}, time().time() + delay, -1.0f});
}
void Behaviour::repeatEvery(std::string_view operation, float delay, float period) {
    // A negative period would read as a single call, so it is raised to 0.
    scene().addTimer({this, std::string(operation), {}, time().time() + delay, period < 0 ? 0 : period});
}
void Behaviour::invoke(std::function<void()> fn, float delay) {
    // The name stays empty, so cancelInvoke(operation) has no name to find it by; cancelInvoke()
    // covers it.
    scene().addTimer({this, {}, std::move(fn), time().time() + delay, -1.0f});
}
void Behaviour::repeatEvery(std::function<void()> fn, float delay, float period) {
    scene().addTimer({this, {}, std::move(fn), time().time() + delay, period < 0 ? 0 : period});
}
void Behaviour::cancelInvoke() { scene().cancelTimers(this, {}, true); }
void Behaviour::cancelInvoke(std::string_view operation) { scene().cancelTimers(this, operation, false); }
bool Behaviour::isInvoking(std::string_view operation) const { return scene().hasTimer(this, operation); }

} // namespace engine
