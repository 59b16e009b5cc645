/*
 * Runs coroutines in steps. A co_await goes through await_transform, which writes the wait into
 * the promise; the two resume passes read it there and continue the routines whose wait is over.
 * Routines may start or stop others while they run, so entries are reached by index and stopped
 * ones are only marked. compact takes them out once passDepth_ is back at 0, when no loop or
 * resume still relies on an index.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
using Suspend = Routine::promise_type::Suspend;

void beginWait(Routine::promise_type& p, WaitKind kind, double resumeAt = 0) {
    // Starting from a blank wait drops the previous condition and child id.
    p.wait = PendingWait{};
    p.wait.kind = kind;
    p.wait.resumeAt = resumeAt;
    p.wait.suspendedFrame = p.scheduler->time().frameCount;
}
} // namespace

Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    beginWait(*this, WaitKind::GameTime, static_cast<double>(scheduler->time().time) + w.seconds);
    return {};
}
Suspend Routine::promise_type::await_transform(WaitRealSeconds w) {
    beginWait(*this, WaitKind::RealTime, static_cast<double>(scheduler->time().unscaledTime) + w.seconds);
    return {};
}
Suspend Routine::promise_type::await_transform(NextFrame) {
    beginWait(*this, WaitKind::NextFrame);
    return {};
}
Suspend Routine::promise_type::await_transform(EndOfFrame) {
    beginWait(*this, WaitKind::EndOfFrame);
    return {};
}
Suspend Routine::promise_type::await_transform(WaitUntil w) {
    beginWait(*this, WaitKind::Until);
    wait.until = std::move(w.condition);
    return {};
}
Suspend Routine::promise_type::await_transform(Routine child) {
    // The child runs to its first wait now; the parent goes on once it is over.
    const RoutineId id = scheduler->start(owner, std::move(child));
    // A child that finished at once gave id 0, which isRunning reports as not running, so the
    // parent goes on in the next frame. The child is an entry of its own: stopping the parent by
    // id leaves it running, while stopAll reaches both through their shared owner.
    beginWait(*this, WaitKind::Child);
    wait.child = id;
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return 0;
    handle.promise().scheduler = this;
    handle.promise().owner = owner;
    const RoutineId id = ++nextId_;
    entries_.push_back(Entry{id, owner, handle});
    // Held up during the first run so that a nested stop or start can't compact entries_ and shift
    // the index resume is using.
    ++passDepth_;
    resume(entries_.size() - 1);
    --passDepth_;
    const bool alive = isRunning(id);
    if (passDepth_ == 0) compact();
    return alive ? id : 0;
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    if (id == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id != id || e.stopped) continue;
        // A coroutine can't be destroyed while it is executing, even when it stops itself; resume
        // destroys it after control comes back.
        if (e.running) e.stopped = true, ++stoppedCount_; // ended when it next suspends
        else retire(e);
    }
    if (passDepth_ == 0) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e.owner != owner || e.stopped) continue;
        if (e.running) e.stopped = true, ++stoppedCount_;
        else retire(e);
    }
    if (passDepth_ == 0) compact();
}

bool RoutineScheduler::isDue(const PendingWait& wait) const {
    // A wait begun in frame 10 is first looked at in frame 11, so even WaitSeconds{0} costs a
    // frame.
    if (wait.suspendedFrame >= time_.frameCount) return false;
    switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return time_.time >= wait.resumeAt;
    case WaitKind::RealTime: return time_.unscaledTime >= wait.resumeAt;
    case WaitKind::Until: return !wait.until || wait.until();
    case WaitKind::Child: return !isRunning(wait.child);
    // End-of-frame waits are left to resumeEndOfFrame, which matches them by kind alone. A wait
    // begun earlier in a frame can therefore end with that same frame.
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    ++passDepth_;
    // Routines started during this pass already ran to their first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || e.running) continue;
        if (isDue(e.handle.promise().wait)) resume(i);
    }
    if (--passDepth_ == 0) compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    ++passDepth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || e.running) continue;
        // One that waits for the end of frame again during this pass lies beyond
        // `count` or was already visited, so it waits for the next frame's end.
        if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) resume(i);
    }
    if (--passDepth_ == 0) compact();
}

void RoutineScheduler::resume(std::size_t index) {
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    handle.resume(); // may start or stop routines: entries_ can grow meanwhile
    // Looked up again by index, because a routine started meanwhile may have moved the vector's
    // storage.
    Entry& e = entries_[index];
    e.running = false;
    // Whoever set the mark has already added it to stoppedCount_, so only the handle is left to
    // destroy.
    if (e.stopped) {
        e.handle.destroy();
        e.handle = {};
    } else if (handle.done()) {
        retire(e);
    }
}

void RoutineScheduler::retire(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    // Counting only the first stop keeps count() right, as it subtracts stoppedCount_ from the
    // number of entries.
    if (!e.stopped) {
        e.stopped = true;
        ++stoppedCount_;
    }
}

void RoutineScheduler::compact() {
    if (stoppedCount_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
    stoppedCount_ = 0;
    for (const auto& e : entries_)
        if (e.stopped) ++stoppedCount_;
}

} // namespace engine
