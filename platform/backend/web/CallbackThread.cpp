// The browser's CallbackThread: posted calls run in order as page tasks,
// between frames, where a browser's own SDKs deliver their callbacks too.

#include "platform/ads/CallbackThread.h"

#include "platform/backend/web/PageTasks.h"

namespace engine {

CallbackThread::CallbackThread() = default;

CallbackThread::~CallbackThread() {
    stopping_ = true;
    PageTasks::forget(this);
}

void CallbackThread::post(std::function<void()> call) {
    calls_.push_back(std::move(call));
    PageTasks::post(this, [this] { run(); });
}

void CallbackThread::waitIdle() {
    if (!stopping_) run();
}

// Every call waiting now, and those they post, in order; once at a time.
void CallbackThread::run() {
    if (busy_) return;
    busy_ = true;
    while (!calls_.empty()) {
        auto call = std::move(calls_.front());
        calls_.pop_front();
        call();
    }
    busy_ = false;
}

} // namespace engine
