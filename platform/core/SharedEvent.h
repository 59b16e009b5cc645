#pragma once
// Scene-independent assets shared by scenes through the resource registry:
// a broadcast event that scene data wires panels, sounds and animations to,
// and a single shared integer.

#include "platform/core/Event.h"

#include <string>

namespace engine {

class SharedEvent {
public:
    explicit SharedEvent(std::string name = {}) : name_(std::move(name)) {}

    Connection addListener(std::function<void()> listener) { return event_.connect(std::move(listener)); }
    void Invoke() { event_.invoke(); }
    const std::string& name() const { return name_; }
    std::size_t listenerCount() const { return event_.listenerCount(); }

private:
    std::string name_;
    Event<> event_;
};

struct SharedInt {
    int value = 0;
};

} // namespace engine
