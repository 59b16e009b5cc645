#pragma once
// Owns every running routine and resumes each when its wait is over: once per
// frame after the updates, and once more at the end of the frame for the
// end-of-frame waits.

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <vector>

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait; returns 0 when it finished already.
    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;

    void resumeDue();        // next-frame, timed, condition and child waits
    void resumeEndOfFrame(); // end-of-frame waits

    std::size_t count() const { return entries_.size() - stoppedCount_; }
    const Time& time() const { return time_; }

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    bool isDue(const PendingWait& wait) const;
    void resume(std::size_t index);
    void retire(Entry& entry);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 0;
    std::size_t stoppedCount_ = 0;
    int passDepth_ = 0;
};

} // namespace engine
