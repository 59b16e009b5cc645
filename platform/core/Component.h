#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle, called by the engine: onCreate (when the object is first active),
// onEnable, onStart (once, before the first update), onFixedUpdate, onUpdate,
// onLateUpdate, the contact callbacks, onDisable, onDestroy. The engine calls
// the per-frame hooks only on components whose class overrides them, so an
// object pays nothing for hooks it does not use.

#include "platform/core/Message.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct Time;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines stop when the object is deactivated or destroyed, or here.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // A call after `seconds` of game time; it survives stopAllRoutines and
    // deactivation, and is dropped when the component is destroyed.
    void invokeAfter(float seconds, std::function<void()> call);
    void cancelInvokes();

    // Registers the handler of a named message (see GameObject::sendMessage).
    void onMessage(std::string name, std::function<void(const MessageArg&)> handler);
    bool handlesMessage(std::string_view name) const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    enum Hook : unsigned { UpdateHook = 1, LateUpdateHook = 2, FixedUpdateHook = 4 };
    template <class T>
    static constexpr unsigned hooksOf();

    void deliverMessage(std::string_view name, const MessageArg& arg);

    GameObject* object_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;    // onEnable seen without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int listSlot_[3] = {-1, -1, -1}; // positions in the engine's per-frame lists
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers_;
};

template <class T>
constexpr unsigned Component::hooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) hooks |= UpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) hooks |= LateUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>) hooks |= FixedUpdateHook;
    return hooks;
}

} // namespace engine
