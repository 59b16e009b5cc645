#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return object_->engine().time(); }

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
