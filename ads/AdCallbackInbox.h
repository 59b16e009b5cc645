#pragma once
// Where ad network callbacks wait for the main thread. The SDKs call back on
// threads of their own; a handler only posts here, and the sequencer runs
// what was posted at its next update, on the main thread, before anything
// else of the game sees the news. After close() posts are dropped: the
// sequencer that would run them is gone.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AdCallbackInbox {
public:
    void post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        if (!closed_) calls_.push_back(std::move(call));
    }
    // Main thread only. Calls posted while these run wait for the next drain.
    void drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(calls_);
        }
        for (auto& call : now) call();
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        calls_.clear();
    }
    // A handler that runs `call` on the main thread whenever the SDK calls it.
    template <class... Args, class F>
    static std::function<void(Args...)> onMainThread(const std::shared_ptr<AdCallbackInbox>& inbox, F call) {
        return [weak = std::weak_ptr<AdCallbackInbox>(inbox), call](Args... args) {
            if (auto in = weak.lock()) in->post([call, args...] { call(args...); });
        };
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    bool closed_ = false;
};
