#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with
// the children kept in order (the order is the UI's draw order). World values
// are worked out when first asked for and kept until this transform or one of
// its ancestors changes: a change marks the transform and everything below it.

#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *object_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; a null parent makes the object a root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }
    // A descendant by name, or by a path of names ("Body/Gun"); inactive ones too.
    Transform* find(std::string_view path) const;

    // Local frame.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p, moved(); }
    void setLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r), moved(); }
    void setLocalScale(const Vec3& s) { localScale_ = s, moved(); }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = fromEuler(degrees), moved(); }

    // World frame.
    Vec3 position() const { return Vec3{world().matrix[3]}; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    void setPositionAndRotation(const Vec3& p, const Quat& r) { setPosition(p), setRotation(r); }
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }

    // Axes in world space.
    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    void setForward(const Vec3& dir) { setRotation(lookRotation(dir)); }

    // Between this object's space and the world.
    Mat4 localToWorldMatrix() const { return world().matrix; }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; } // unscaled
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;

    // Motion.
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axisDir, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axisDir, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = axis::up);

private:
    friend class GameObject;
    friend class Engine;
    void detachFromParent();
    // The local frame changed: this transform's world values and those of
    // everything below it are stale. A stale transform's descendants are all
    // stale too, so the walk stops at the first one already marked.
    void moved() {
        if (!worldStale_) markStale();
    }
    void markStale();
    struct World {
        Mat4 matrix{1};
        Quat rotation = identityRotation();
        Vec3 scale{1};
    };
    const World& world() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;

    GameObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1};
    mutable World world_;
    mutable bool worldStale_ = true;
};

} // namespace engine
