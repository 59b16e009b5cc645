#pragma once
// A widget's event (a button's click, a slider's change). Scene data wires
// persistent calls; game code adds run-time listeners and removes them again
// by their connection or all at once. removeAllListeners removes only the
// run-time ones, so the scene's own wiring survives a component's disable.
// Persistent calls run first, then run-time listeners in the order added.

#include "platform/core/Event.h"

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    Connection addListener(Listener listener) { return runtime_.connect(std::move(listener)); }
    void removeListener(Connection& connection) { connection.disconnect(); }
    void removeAllListeners() { runtime_.clear(); }
    void addPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }

    void Invoke(Args... args) {
        const auto persistent = persistent_; // a call may rewire the widget
        for (const auto& call : persistent)
            if (call) call(args...);
        runtime_.invoke(args...);
    }

    std::size_t runtimeListenerCount() const { return runtime_.listenerCount(); }
    std::size_t persistentListenerCount() const { return persistent_.size(); }

private:
    std::vector<Listener> persistent_;
    Event<Args...> runtime_;
};

} // namespace engine
