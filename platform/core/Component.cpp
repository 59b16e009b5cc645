#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

ComponentTypeId nextComponentTypeId() {
    static ComponentTypeId last = 0;
    return ++last;
}

bool Component::derives(ComponentTypeId from, ComponentTypeId to, const Component& sample,
                        bool (*test)(const Component&)) {
    // kinship[from][to]: 0 not asked yet, 1 derives, 2 does not.
    static std::vector<std::vector<std::uint8_t>> kinship;
    if (kinship.size() <= from) kinship.resize(from + 1);
    auto& row = kinship[from];
    if (row.size() <= to) row.resize(to + 1, 0);
    if (row[to] == 0) row[to] = test(sample) ? 1 : 2;
    return row[to] == 1;
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !object_->activeInHierarchy() || !created_) return;
    if (enabled && !live_) {
        live_ = true;
        engine().componentEnabled(*this);
        onEnable();
    } else if (!enabled && live_) {
        live_ = false;
        engine().componentDisabled(*this);
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log::error("Routine couldn't be started because the object '" + object_->name() + "' is inactive");
        return 0;
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::invokeAfter(float seconds, std::function<void()> call) {
    engine().invokeAfter(*this, seconds, std::move(call));
}
void Component::cancelInvokes() { engine().cancelInvokes(*this); }

void Component::onMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::handlesMessage(std::string_view name) const {
    for (const auto& [n, h] : handlers_)
        if (n == name) return true;
    return false;
}

void Component::deliverMessage(std::string_view name, const MessageArg& arg) {
    for (std::size_t i = 0; i < handlers_.size(); ++i)
        if (handlers_[i].first == name) {
            auto handler = handlers_[i].second; // the handler may register more
            handler(arg);
        }
}

} // namespace engine
