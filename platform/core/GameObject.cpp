/*
 * Keeps an object's effective active state in step with its own flag and its ancestors', and
 * delivers named messages to its components. A change of flag or parent goes through
 * refreshActive, which switches the components on or off before passing to the children. A
 * component is created once, is live while enabled on an active object, and is passed over once
 * marked destroyed. Callbacks can change all of this midway, so the loops over components go by
 * index and state is rechecked after calls.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    // The entry is removed under the old name, so this must run before name_ is overwritten.
    engine_->byName_.remove(*this, name_, nameSlot_);
    name_ = std::move(name);
    engine_->byName_.add(*this, name_, nameSlot_);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    engine_->byTag_.remove(*this, tag_, tagSlot_);
    tag_ = std::move(tag);
    engine_->byTag_.add(*this, tag_, tagSlot_);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::parentChanged(bool) { refreshActive(); }

void GameObject::refreshActive() {
    const Transform* parent = transform_.parent();
    // A root has only its own flag to satisfy. Under an inactive parent the result stays false, so
    // setActive(true) there just records the flag, and the callbacks wait until the parent wakes.
    const bool shouldBeActive = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    // An unchanged result ends the walk, since descendants depend on this object only through
    // activeInHierarchy_.
    if (shouldBeActive == activeInHierarchy_) return;
    // Stored before any callback runs: the loop in activateComponents watches it to stop early,
    // and the children read it from their parent.
    activeInHierarchy_ = shouldBeActive;
    if (shouldBeActive) activateComponents();
    else deactivateComponents();
    // A component's callback may have flipped this object again meanwhile;
    // the children follow whatever holds now.
    const auto children = transform_.children();
    for (Transform* child : children) child->gameObject().refreshActive();
}

void GameObject::activateComponents() {
    // The size is read again each turn, so a component added by a callback is reached too;
    // bringToLife skips whatever attach has already done for it.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_) bringToLife(*c);
    }
}

void GameObject::bringToLife(Component& c) {
    if (!c.created_) {
        // Set before the call, so re-entry from onCreate cannot create the component twice.
        c.created_ = true;
        c.onCreate();
    }
    // onCreate may have deactivated the object, disabled or destroyed the component.
    if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyed_) {
        c.live_ = true;
        engine_->componentEnabled(c);
        c.onEnable();
    }
}

void GameObject::deactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) {
            // Cleared first, so an onDisable that leads back here does not disable the same
            // component again.
            c->live_ = false;
            engine_->componentDisabled(*c);
            c->onDisable();
        }
    }
    // Deactivation ends the object's routines (delayed calls carry on).
    for (std::size_t i = 0; i < components_.size(); ++i) engine_->routines().stopAll(components_[i].get());
}

void GameObject::attach(std::unique_ptr<Component> component, ComponentTypeId type, const FrameHookWalks& walks) {
    Component* c = component.get();
    c->type_ = type;
    Component::noteFrameHookWalks(type, walks);
    // The links are filled in before bringToLife because onCreate may need them, as
    // LevelInitializer's does to reach the clock.
    c->engine_ = engine_;
    c->time_ = &engine_->time();
    c->object_ = this;
    components_.push_back(std::move(component));
    if (!activeInHierarchy_) return; // created when the object is first activated
    bringToLife(*c);
}

bool GameObject::deliver(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return false;
    bool received = false;
    // Calls are grouped by component, then follow registration order: with components A and B and
    // handlers registered as B1, A1, B2, the order is A1, B1, B2.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !handles(*c, name)) continue;
        received = true;
        for (std::size_t h = 0; h < handlers_.size(); ++h)
            if (handlers_[h].owner == c && handlers_[h].name == name) {
                auto call = handlers_[h].call; // the handler may register more
                call(arg);
            }
    }
    return received;
}

bool GameObject::handles(const Component& c, std::string_view name) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const Handler& h) { return h.owner == &c && h.name == name; });
}

bool GameObject::deliverDown(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return false;
    bool received = deliver(name, arg);
    const auto children = transform_.children();
    // The |= still evaluates its right side when received is true, so a child that handles the
    // message does not keep it from its siblings.
    for (Transform* child : children) received |= child->gameObject().deliverDown(name, arg);
    return received;
}

void GameObject::sendMessage(std::string_view name, const MessageArg& arg, MessageScope scope, Receiver receiver) {
    bool received = false;
    switch (scope) {
    case MessageScope::Self: received = deliver(name, arg); break;
    case MessageScope::Upwards: {
        Ref<GameObject> self(this);
        for (Transform* t = &transform_; t && self; t = t->parent()) received |= t->gameObject().deliver(name, arg);
        break;
    }
    case MessageScope::Children: received = deliverDown(name, arg); break;
    }
    // One receiver anywhere in the scope is enough; an inactive target counts as having none.
    if (!received && receiver == Receiver::Required) Log::error("SendMessage {} has no receiver on '{}'", name, name_);
}

} // namespace engine
