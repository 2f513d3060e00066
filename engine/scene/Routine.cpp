/*
 * Drives waiting coroutines from the frame loop. Each awaiter only notes in its coroutine's
 * promise what it waits for; afterFixedStep and afterUpdate later read that note and resume the
 * slots that are ready. A slot owns its coroutine from adopt until it ends or is killed, then
 * stays as a dead entry until compact. The passes work by index, so slots may be appended while
 * routines run, but compact must wait until the passes are over.
 */
#include "engine/scene/Routine.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

// This routine becomes the child: it gets its own slot and runs at once, inside the parent's
// resume. The parent still counts as running, so finish leaves it alone if the child ends here,
// and returning false lets it go on.
bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    std::uint64_t parentId = parent.promise().slot;
    Behaviour* owner = s->slot(parentId)->owner;
    // The owner is read first because adopt may grow the vector and leave older Slot pointers
    // dangling.
    std::uint64_t childId = s->adopt(owner, release(), parentId);
    parent.promise().kind = WaitKind::Child;
    parent.promise().child = childId;
    size_t index = 0;
    s->slot(childId, &index);
    s->resume(index);
    RoutineScheduler::Slot* child = s->slot(childId);
    // Finished at once: the parent goes on without waiting.
    if (!child || child->dead) {
        parent.promise().kind = WaitKind::None;
        return false;
    }
    return true;
}

// At scaled time 10.0 a wait of 1.5 gives until 11.5. The stored frame keeps even a wait of 0 from
// ending in the frame that began it.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::Seconds;
    p.until = p.scheduler->scaledNow() + seconds;
    p.frame = p.scheduler->frame();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::RealSeconds;
    p.until = p.scheduler->realNow() + seconds;
    p.frame = p.scheduler->frame();
}

void WaitFixedStep::await_suspend(Routine::Handle h) const { h.promise().kind = WaitKind::FixedStep; }

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::NextFrame;
    p.frame = p.scheduler->frame();
}

// Reached only when await_ready found the condition empty or false; an empty one counts as met
// from the next frame on.
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    p.predicate = condition;
    p.frame = p.scheduler->frame();
}

// ---------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

double RoutineScheduler::scaledNow() const { return time_.time(); }
double RoutineScheduler::realNow() const { return time_.unscaledTime(); }
std::int64_t RoutineScheduler::frame() const { return time_.frameCount(); }

// With ids 3, 5 and 9 stored, 5 gives index 1, while 4 lands on 5 and yields nullptr. The pointer
// holds only until the next adopt.
RoutineScheduler::Slot* RoutineScheduler::slot(std::uint64_t id, size_t* index) {
    // Slots are appended with rising ids and compacted in order, so they stay sorted.
    auto it =
        std::lower_bound(slots_.begin(), slots_.end(), id, [](const Slot& s, std::uint64_t v) { return s.id < v; });
    if (it == slots_.end() || it->id != id) return nullptr;
    if (index) *index = static_cast<size_t>(it - slots_.begin());
    return &*it;
}

std::uint64_t RoutineScheduler::adopt(Behaviour* owner, Routine::Handle h, std::uint64_t parent) {
    std::uint64_t id = nextId_++;
    h.promise().scheduler = this;
    h.promise().slot = id;
    slots_.push_back(Slot{id, owner, h, parent});
    return id;
}

// Returns 0 for an empty routine; real ids begin at 1. The routine may already have finished when
// its id comes back.
std::uint64_t RoutineScheduler::start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return 0;
    std::uint64_t id = adopt(owner, routine.release(), 0);
    resume(slots_.size() - 1);
    return id;
}

void RoutineScheduler::resume(size_t index) {
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    h.promise().kind = WaitKind::None;
    h.resume();
    // Index stays valid: slots are only appended while routines run.
    Slot& s = slots_[index];
    s.running = false;
    if (s.dead) {
        // Stopped while it ran; it is suspended now, so it can go.
        if (s.handle) s.handle.destroy();
        s.handle = {};
        return;
    }
    if (h.done()) finish(index);
}

// Runs once the coroutine has reached its end. An exception stops here, in the log, so a waiting
// parent goes on as after a normal return.
void RoutineScheduler::finish(size_t index) {
    Slot& s = slots_[index];
    if (auto err = s.handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            log_.error(std::string("routine stopped by an exception: ") + e.what());
        } catch (...) { log_.error("routine stopped by an unknown exception"); }
    }
    s.handle.destroy();
    s.handle = {};
    s.dead = true;
    std::uint64_t id = s.id, parent = s.parent;
    if (parent) {
        size_t pi = 0;
        Slot* p = slot(parent, &pi);
        // Only a parent suspended on exactly this child is resumed; a running one is still inside
        // await_suspend.
        if (p && !p->dead && !p->running && p->handle.promise().kind == WaitKind::Child &&
            p->handle.promise().child == id)
            resume(pi);
    }
}

// Stops a slot and, recursively, its children. A coroutine cannot be destroyed while it executes,
// so a running one is only marked and resume destroys it after it suspends.
void RoutineScheduler::kill(size_t index) {
    Slot& s = slots_[index];
    if (s.dead) return;
    s.dead = true;
    std::uint64_t id = s.id;
    if (!s.running) {
        if (s.handle) s.handle.destroy();
        s.handle = {};
    }
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].parent == id && !slots_[i].dead) kill(i);
}

void RoutineScheduler::stop(std::uint64_t id) {
    size_t i = 0;
    if (slot(id, &i)) kill(i);
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].owner == owner && !slots_[i].dead) kill(i);
}

void RoutineScheduler::stopEverything() {
    for (size_t i = 0; i < slots_.size(); ++i) kill(i);
    slots_.clear();
}

void RoutineScheduler::afterFixedStep() {
    // Slots started during the pass lie beyond n and wait for a later one.
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
        if (!slots_[i].dead && !slots_[i].running && slots_[i].handle.promise().kind == WaitKind::FixedStep) resume(i);
}

void RoutineScheduler::afterUpdate() {
    size_t n = slots_.size();
    double now = scaledNow(), real = realNow();
    std::int64_t f = frame();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (s.dead || s.running) continue;
        auto& p = s.handle.promise();
        bool ready = false;
        switch (p.kind) {
        case WaitKind::Seconds: ready = f > p.frame && now >= p.until; break;
        case WaitKind::RealSeconds: ready = f > p.frame && real >= p.until; break;
        case WaitKind::NextFrame: ready = f > p.frame; break;
        case WaitKind::Until: ready = f > p.frame && (!p.predicate || p.predicate()); break;
        default: break;
        }
        if (ready) resume(i);
    }
}

// Erasing keeps the order that the search in slot relies on. A dead slot still running stays,
// because resume comes back to its index.
void RoutineScheduler::compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.dead && !s.running; });
}

int RoutineScheduler::running() const {
    int n = 0;
    for (auto& s : slots_) n += !s.dead;
    return n;
}

} // namespace engine
