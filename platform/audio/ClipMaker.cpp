/*
 * Hands unmade clips to a lazily started worker through a mutex-guarded queue, and tells callers
 * whether a clip can play now.
 */
#include "platform/audio/ClipMaker.h"

#include <algorithm>

namespace engine {

ClipMaker::~ClipMaker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool ClipMaker::ready(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->hasSamples()) return true;
    std::lock_guard lock(mutex_);
    // A clip being made has left the queue, so both places are checked.
    if (making_ != clip && std::find(queue_.begin(), queue_.end(), clip) == queue_.end()) {
        queue_.push_back(clip);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_one();
    }
    return false;
}

void ClipMaker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        making_ = std::move(queue_.front());
        queue_.pop_front();
        // Released so ready() does not block while a recipe runs.
        lock.unlock();
        making_->samples(); // makes them, once for the clip's life
        lock.lock();
        making_.reset();
    }
}

} // namespace engine
