#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle, called by the engine: onCreate (when the object is first active),
// onEnable, onStart (once, before the first update), onFixedUpdate, onUpdate,
// onLateUpdate, the contact callbacks, onDisable, onDestroy. The engine calls
// the per-frame hooks only on components whose class overrides them, so an
// object pays nothing for hooks it does not use, and calls them as the class's
// own functions rather than through the virtual table (see FrameHookWalk).

#include "platform/core/Message.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// A small number per component class, so lookups compare integers.
using ComponentTypeId = std::uint32_t;
ComponentTypeId nextComponentTypeId();
template <class T>
ComponentTypeId componentTypeId() {
    static const ComponentTypeId id = nextComponentTypeId();
    return id;
}

// The per-frame hooks, in the order of the engine's lists.
enum FrameHook : int { UpdateHook, LateUpdateHook, FixedUpdateHook, FrameHookCount };

class Component;
// Calls one hook on list[from, to), all components of one class (null
// entries, left by components that stopped during the pass, are skipped).
using FrameHookWalk = void (*)(const std::vector<Component*>& list, std::size_t from, std::size_t to);
// Per class and hook; null where the class does not override the hook.
using FrameHookWalks = std::array<FrameHookWalk, FrameHookCount>;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    // Read in nearly every update, so they are inline and one load away.
    GameObject& gameObject() const { return *object_; }
    inline Transform& transform() const; // GameObject.h
    Engine& engine() const { return *engine_; }
    const Time& time() const { return *time_; }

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

    // Components come from one pool, side by side, so the per-frame passes
    // read memory in order rather than hopping between objects.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

private:
    friend class GameObject;
    friend class Engine;

    template <class T>
    static constexpr FrameHookWalks frameHookWalksOf();
    template <class T, FrameHook H>
    static void walk(const std::vector<Component*>& list, std::size_t from, std::size_t to);
    // Kept per class id, as the lists are built from components.
    static void noteFrameHookWalks(ComponentTypeId type, const FrameHookWalks& walks);
    static FrameHookWalk frameHookWalk(ComponentTypeId type, FrameHook hook);

    // Whether this component is a T: the class id answers at once, and
    // whether one class derives from another is worked out once and kept.
    template <class T>
    bool is() const;
    static bool derives(ComponentTypeId from, ComponentTypeId to, const Component& sample,
                        bool (*test)(const Component&));

    // Small enough that a component with a field or two fits one cache line:
    // the per-frame passes walk many components. Message handlers live on
    // the object, as few components take messages.
    ComponentTypeId type_ = 0; // first: it fills the space after the Ref slot
    Engine* engine_ = nullptr;
    const Time* time_ = nullptr;
    GameObject* object_ = nullptr;
    int listSlot_[FrameHookCount] = {-1, -1, -1}; // positions in the engine's per-frame lists
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // onEnable seen without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

template <class T>
constexpr FrameHookWalks Component::frameHookWalksOf() {
    FrameHookWalks walks{};
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>)
        walks[UpdateHook] = &walk<T, UpdateHook>;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
        walks[LateUpdateHook] = &walk<T, LateUpdateHook>;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>)
        walks[FixedUpdateHook] = &walk<T, FixedUpdateHook>;
    return walks;
}

template <class T, FrameHook H>
void Component::walk(const std::vector<Component*>& list, std::size_t from, std::size_t to) {
    // T is the class the component was made as (addComponent<T>), so T's own
    // function is the one a virtual call would reach; called directly, a
    // small hook is inlined into this loop.
    for (std::size_t i = from; i < to; ++i) {
        Component* c = list[i];
        if (!c) continue;
        T& t = static_cast<T&>(*c);
        if constexpr (H == UpdateHook) t.T::onUpdate();
        else if constexpr (H == LateUpdateHook) t.T::onLateUpdate();
        else t.T::onFixedUpdate();
    }
}

template <class T>
bool Component::is() const {
    if constexpr (std::is_same_v<T, Component>) return true;
    else {
        const ComponentTypeId wanted = componentTypeId<T>();
        if (type_ == wanted) return true;
        return derives(type_, wanted, *this, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
}

} // namespace engine
