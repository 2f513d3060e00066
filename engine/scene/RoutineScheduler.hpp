#pragma once
// Keeps the routines of one scene and resumes each at its point of the frame.
#include <cstdint>
#include <vector>

#include "engine/scene/Routine.hpp"

namespace engine {

class Behaviour;
class Log;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::uint64_t start(Behaviour* owner, Routine routine);
    void stop(std::uint64_t id);
    void stopAll(const Behaviour* owner);
    void stopEverything();

    // The frame loop's two resume points.
    void afterFixedStep();
    void afterUpdate();
    // Forgets finished slots; call once per frame.
    void compact();

    int running() const;
    double scaledNow() const;
    double realNow() const;
    std::int64_t frame() const;

private:
    friend class Routine;
    struct Slot {
        std::uint64_t id;
        Behaviour* owner;
        Routine::Handle handle;
        std::uint64_t parent = 0; // slot waiting on this one
        bool dead = false;
        bool running = false;
    };
    std::uint64_t adopt(Behaviour* owner, Routine::Handle h, std::uint64_t parent);
    void resume(size_t index);
    void finish(size_t index);
    void kill(size_t index);
    Slot* slot(std::uint64_t id, size_t* index = nullptr);

    Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
};

} // namespace engine
