/*
 * Keeps a tree of transforms and works out world values on demand. Setters write the local frame
 * and mark it and everything below as stale; a read through world() calls refreshWorld, which
 * brings the parents up to date first. World-space setters convert into the parent's frame and
 * store only local values.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace engine {

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read before detaching: afterwards the same calls would give the pose without the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = object_->activeInHierarchy();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // For a former root detachFromParent marks nothing, so this call drops its cached values.
    moved();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1};
        // World scale 2 under a parent of -4 gives 2 / 4 * -1 = -0.5, and -4 * -0.5 is 2 again.
        // The floor avoids a division by zero, and the sign turns a zero parent axis into 0.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3{1e-6f}) * glm::sign(parentScale);
        moved();
    }
    object_->parentChanged(wasActive);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    moved();
}

void Transform::markStale() {
    worldStale_ = true;
    for (Transform* c : children_) c->moved();
}

void Transform::refreshWorld() const {
    const Mat4 local =
        glm::translate(Mat4{1}, localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4{1}, localScale_);
    if (parent_) {
        // Refreshing the parent first means a fresh transform has no stale ancestor, which moved()
        // relies on to stop early.
        const World& above = parent_->world();
        world_ = {above.matrix * local, above.rotation * localRotation_, above.scale * localScale_};
    } else {
        world_ = {local, localRotation_, localScale_};
    }
    worldStale_ = false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed first, so the index counts among the other siblings: in A, B, C, D, moving A to 2
    // gives B, C, A, D.
    std::erase(s, this);
    const int last = static_cast<int>(s.size());
    const int at = (index < 0 || index > last) ? last : index;
    s.insert(s.begin() + at, this);
}

// Each name is matched among direct children only, and the first match is final: if two children
// are called Body and just the second has a Gun, "Body/Gun" gives null. So does an empty path.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    moved();
}

void Transform::setRotation(const Quat& r) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    moved();
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3{localToWorldMatrix() * Vec4{p, 1}}; }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3{worldToLocalMatrix() * Vec4{p, 1}}; }

Vec3 Transform::transformVector(const Vec3& v) const { return Vec3{localToWorldMatrix() * Vec4{v, 0}}; }

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axisDir, float degrees, Space space) {
    const Quat q = angleAxis(degrees, axisDir);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axisDir, float degrees) {
    const Quat q = angleAxis(degrees, axisDir);
    // Turns the offset from the point: 90 degrees about up takes (0, 0, 5) around the origin to
    // (5, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Within about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) > 1e-12f) setRotation(lookRotation(dir, worldUp));
}

} // namespace engine
