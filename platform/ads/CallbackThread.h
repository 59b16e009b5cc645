#pragma once
// One worker thread that runs posted calls in order: where the simulated ad
// networks deliver their callbacks, as the real SDKs deliver theirs on a
// thread of their own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class CallbackThread {
public:
    CallbackThread();
    // Calls still waiting are dropped: the game that would hear them is gone.
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void post(std::function<void()> call);
    // Blocks until every call posted so far has run.
    void waitIdle();
    std::thread::id id() const { return thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> calls_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
