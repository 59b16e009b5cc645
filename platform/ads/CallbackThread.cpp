/*
 * Runs posted calls one after another on a single worker thread, with one mutex guarding the queue
 * and both flags.
 */
#include "platform/ads/CallbackThread.h"

namespace engine {

// thread_ is declared last, so the mutex, queue and flags exist before run() uses them.
CallbackThread::CallbackThread() : thread_([this] { run(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        calls_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    wake_.notify_one();
}

void CallbackThread::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return calls_.empty() && !busy_; });
}

void CallbackThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
        if (stopping_) break;
        auto call = std::move(calls_.front());
        calls_.pop_front();
        // busy_ marks a call already off the queue but still running, so waitIdle() does not
        // return early.
        busy_ = true;
        // Unlocked during the call, so the call itself may post() more without deadlock.
        lock.unlock();
        call();
        lock.lock();
        busy_ = false;
        if (calls_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

} // namespace engine
