#pragma once
// A list of callbacks that scene data fills and game code invokes together, in order.

#include <functional>
#include <vector>

namespace engine {

class CallbackList {
public:
    void add(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    void clear() { callbacks_.clear(); }
    bool empty() const { return callbacks_.empty(); }
    std::size_t size() const { return callbacks_.size(); }

    // A copy is invoked so that a callback may add to or clear the list.
    void Invoke() const {
        const auto snapshot = callbacks_;
        for (const auto& callback : snapshot)
            if (callback) callback();
    }

private:
    std::vector<std::function<void()>> callbacks_;
};

} // namespace engine
