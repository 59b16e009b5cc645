#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// The engine owns objects; code keeps Ref<GameObject> across frames.

#include "platform/core/Component.h"
#include "platform/core/Message.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Declared only, since Engine.h includes this header and including it back would be circular.
class Engine;

class GameObject : public Tracked {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own flag, which can be true while an inactive ancestor keeps activeInHierarchy
    // false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // True from the moment destruction is asked for until it happens.
    bool destructionPending() const { return destroyPending_; }

    // On an active object onCreate, and onEnable if the component is enabled, have run by the time
    // this returns. On an inactive one they wait for activation.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // The first match in the order of attachment, or null. Components marked destroyed are
    // skipped.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then depth first through the children.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Starts with this object and climbs to the root. Unlike the searches downwards it does not
    // look at active state, so it can return a component on an inactive object.
    template <class T>
    T* getComponentInParent() const;
    // The raw list, which may still hold components marked destroyed that the typed lookups leave
    // out.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named handler on this object's components, and on its
    // ancestors (Upwards) or descendants (Children). Inactive objects get no
    // messages. A missing receiver is logged when one is required.
    void sendMessage(std::string_view name, const MessageArg& arg = {}, MessageScope scope = MessageScope::Self,
                     Receiver receiver = Receiver::Required);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    void attach(std::unique_ptr<Component> component, ComponentTypeId type, const FrameHookWalks& walks);
    void parentChanged(bool wasActive);
    void refreshActive(); // recomputes activeInHierarchy down the tree, running enable/disable
    // Creates a component not yet created and enables it where it should be live.
    void bringToLife(Component& c);
    void activateComponents();
    void deactivateComponents();
    bool deliver(std::string_view name, const MessageArg& arg);
    bool handles(const Component& c, std::string_view name) const;
    bool deliverDown(std::string_view name, const MessageArg& arg);

    Engine* engine_;
    Transform transform_{*this};
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    std::size_t slot_ = 0;                   // position in the engine's object table
    // Handed to the indexes with the old key on removal and with the new key on insertion, so they
    // must not be changed elsewhere.
    std::size_t nameSlot_ = 0, tagSlot_ = 0; // positions in the engine's indexes
    std::vector<std::unique_ptr<Component>> components_;
    struct Handler {
        // Compared by address to find a component's handlers; it does not own the component.
        const Component* owner;
        std::string name;
        std::function<void(const MessageArg&)> call;
    };
    std::vector<Handler> handlers_; // in registration order
};

// Defined here because it needs the complete GameObject.
inline Transform& Component::transform() const { return object_->transform(); }

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before ownership moves. The component stays at its heap address when components_
    // grows, so the reference remains valid.
    T& ref = *component;
    // The concrete type is known only here; attach sees a plain Component, so the type id and hook
    // walks are passed along.
    attach(std::move(component), componentTypeId<T>(), Component::frameHookWalksOf<T>());
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->template is<T>()) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (!c->destroyed_ && c->template is<T>()) found.push_back(static_cast<T*>(c.get()));
    return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // Stopping here misses no active object, because everything below an inactive object is
    // inactive too.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto t = getComponent<T>()) return t;
    for (const Transform* c : transform_.children())
        if (auto t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_) return found;
    found = getComponents<T>();
    for (const Transform* c : transform_.children()) {
        auto more = c->gameObject().getComponentsInChildren<T>(includeInactive);
        // Each child's whole subtree is appended before the next child, so a root with children A
        // and B, where A has child C, gives root, A, C, B.
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
