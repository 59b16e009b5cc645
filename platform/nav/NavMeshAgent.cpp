/*
 * Moves an object along a Detour path corridor, a chain of polygons with a position and a target
 * that can both be shifted without a new search. setDestination drags the corridor's target or
 * calls plan, which searches afresh and refills the corridor. NavMesh then calls tick each frame,
 * which brings the corridor to the object, steers at the next corner and writes the corridor's
 * position back to the transform. meshVersion_ ties the corridor to one bake, since its polygon
 * refs mean nothing on another.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshImpl.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int maxLookAheadCorners = 16;
// A destination closer than this to the current one is the same destination.
constexpr float sameDestination = 0.05f;
// A destination that moved further than this is planned afresh rather than dragged.
constexpr float dragLimit = 3.0f;

// Ignores height, because a target from game code may float above the surface.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }
} // namespace

// The corridor's buffer has the same limit as the search in plan, so a path found there fits.
struct NavMeshAgent::Impl {
    dtPathCorridor corridor;
    bool active = false; // the corridor holds a path
    Impl() { corridor.init(NavMesh::Impl::maxPathPolys); }
};

NavMeshAgent::NavMeshAgent() : impl_(std::make_unique<Impl>()) {}
NavMeshAgent::~NavMeshAgent() = default;

NavMesh& NavMeshAgent::mesh() const { return engine().system<NavMesh>(); }

void NavMeshAgent::onEnable() { mesh().agentEnabled(*this); }
// The path is kept: without registration there are no ticks, and enabling the agent again resumes
// it.
void NavMeshAgent::onDisable() {
    mesh().agentDisabled(*this);
    velocity_ = Vec3{0};
}

bool NavMeshAgent::hasPath() const { return impl_->active; }

// The corridor keeps its old contents, but they are ignored until plan fills it again.
void NavMeshAgent::resetPath() {
    impl_->active = false;
    status_ = NavMeshPathStatus::Invalid;
    remaining_ = 0;
}

// Path and velocity are dropped even when no mesh lies within 5 m; the object then stays where it
// is.
bool NavMeshAgent::warp(const Vec3& position) {
    auto onMesh = mesh().samplePosition(position, 5);
    resetPath();
    velocity_ = Vec3{0};
    if (!onMesh) return false;
    transform().setPosition(*onMesh);
    return true;
}

NavMeshPath NavMeshAgent::calculatePath(const Vec3& target) const {
    return mesh().calculatePath(transform().position(), target);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    NavMesh& nav = mesh();
    nav.ensureBaked();
    if (!nav.isBaked()) return false;
    if (meshVersion_ != nav.version()) {
        meshVersion_ = nav.version();
        impl_->active = false;
    }
    auto& im = nav.impl();
    if (impl_->active) {
        if (glm::length(target - destination_) < sameDestination) return true;
        // Only a complete path is dragged, as a partial one ends somewhere other than
        // destination_. A target that moved 1 m is dragged; one that moved 4 m is planned again.
        if (glm::length(target - destination_) < dragLimit && status_ == NavMeshPathStatus::Complete) {
            // A target that moved a little is dragged along the surface; only
            // when that fails (a wall in between) is the path planned again.
            impl_->corridor.moveTargetPosition(&target.x, im.query.get(), &im.filter);
            if (horizontalDistance(fromDt(impl_->corridor.getTarget()), target) < 0.1f) {
                destination_ = target;
                updateRemaining();
                return true;
            }
        }
    }
    return plan(target);
}

// State is cleared first, so a failed return leaves no path and a remaining distance of 0.
// destination_ is kept, and plans_ counts failed attempts too.
bool NavMeshAgent::plan(const Vec3& target) {
    NavMesh& nav = mesh();
    auto& im = nav.impl();
    destination_ = target;
    ++plans_;
    impl_->active = false;
    remaining_ = 0;
    status_ = NavMeshPathStatus::Invalid;
    Vec3 start, end;
    const dtPolyRef startRef = im.nearestPoly(transform().position(), {2, 4, 2}, start);
    if (!startRef) return false;
    dtPolyRef endRef = im.nearestPoly(target, {2, 4, 2}, end);
    bool offMesh = false;
    if (!endRef) {
        endRef = im.nearestPoly(target, {20, 20, 20}, end);
        offMesh = true;
        if (!endRef) return false;
    }
    dtPolyRef polys[NavMesh::Impl::maxPathPolys];
    int count = 0;
    const dtStatus status =
        im.query->findPath(startRef, endRef, &start.x, &end.x, &im.filter, polys, &count, NavMesh::Impl::maxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    Vec3 goal = end;
    const bool partial = offMesh || dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (polys[count - 1] != endRef) im.query->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
    // reset places the corridor at the start, then setCorridor adds the polygons and target. The
    // goal must lie on the last polygon.
    impl_->corridor.reset(startRef, &start.x);
    impl_->corridor.setCorridor(&goal.x, polys, count);
    impl_->active = true;
    meshVersion_ = nav.version();
    status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    updateRemaining();
    return true;
}

// Sums the legs from corner to corner: from (0, 0, 0) over (3, 0, 0) to (3, 0, 4) is 3 + 4 = 7.
void NavMeshAgent::updateRemaining() {
    if (!impl_->active) {
        remaining_ = 0;
        return;
    }
    auto& im = mesh().impl();
    float corners[maxLookAheadCorners * 3];
    unsigned char flags[maxLookAheadCorners];
    dtPolyRef polys[maxLookAheadCorners];
    const int n = impl_->corridor.findCorners(corners, flags, polys, maxLookAheadCorners, im.query.get(), &im.filter);
    Vec3 at = fromDt(impl_->corridor.getPos());
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3 c = fromDt(&corners[i * 3]);
        total += glm::length(c - at);
        at = c;
    }
    // Beyond the corners looked at, the rest is taken as a straight line.
    if (n == maxLookAheadCorners) total += glm::length(fromDt(impl_->corridor.getTarget()) - at);
    remaining_ = total;
}

void NavMeshAgent::tick(float dt) {
    NavMesh& nav = mesh();
    if (!impl_->active || dt <= 0) return;
    if (meshVersion_ != nav.version()) {
        // A new mesh: the old path means nothing on it.
        if (!plan(destination_)) return;
    }
    auto& im = nav.impl();
    dtPathCorridor& corridor = impl_->corridor;

    // Code may have moved the object (a teleport, a push): follow it.
    const Vec3 here = transform().position();
    if (glm::length(here - fromDt(corridor.getPos())) > 1e-3f) {
        if (glm::length(here - fromDt(corridor.getPos())) > dragLimit) {
            if (!plan(destination_)) return;
        } else {
            // A small shift slides the corridor's position along the mesh and keeps the path;
            // beyond dragLimit it is planned again from the new place.
            corridor.movePosition(&here.x, im.query.get(), &im.filter);
        }
    }

    updateRemaining();
    float corners[maxLookAheadCorners * 3];
    unsigned char flags[maxLookAheadCorners];
    dtPolyRef polys[maxLookAheadCorners];
    const int n = corridor.findCorners(corners, flags, polys, maxLookAheadCorners, im.query.get(), &im.filter);
    const Vec3 pos = fromDt(corridor.getPos());

    Vec3 desired{0};
    const float left = remaining_ - std::max(stoppingDistance, 0.0f);
    if (n > 0 && left > 1e-3f && !isStopped) {
        float wanted = std::max(speed, 0.0f);
        // The highest speed that can still brake to zero in the distance left, v = sqrt(2 * a *
        // d). With acceleration 8 and 0.5 m left that is 2.83 m/s, below the default speed of 3.5.
        if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * std::max(acceleration, 0.1f) * left));
        Vec3 toCorner = fromDt(&corners[0]) - pos;
        // Steering is horizontal; height comes from the corridor's position.
        toCorner.y = 0;
        if (glm::length(toCorner) > 1e-5f) desired = glm::normalize(toCorner) * wanted;
    }
    const Vec3 change = desired - velocity_;
    const float maxChange = std::max(acceleration, 0.0f) * dt;
    // Limits the change per frame: acceleration 8 and dt 0.02 allow 0.16 m/s. The first branch
    // also covers a zero change, which cannot be normalized.
    velocity_ = glm::length(change) <= maxChange ? desired : velocity_ + glm::normalize(change) * maxChange;

    Vec3 step = velocity_ * dt;
    if (glm::length(step) > left && left > 0) step = glm::normalize(step) * left; // never past the end
    else if (left <= 0) step = Vec3{0};
    if (glm::length(step) > 0) {
        const Vec3 next = pos + step;
        corridor.movePosition(&next.x, im.query.get(), &im.filter);
        // Uses the corridor's position, not next, because movePosition stops at the mesh's edges.
        transform().setPosition(fromDt(corridor.getPos()));
        updateRemaining();
    }
    if (left <= 0 || isStopped) velocity_ = left <= 0 ? Vec3{0} : velocity_;

    if (updateRotation) {
        const Vec3 flat{velocity_.x, 0, velocity_.z};
        // Below this speed the direction is too unsteady to turn to.
        if (glm::length(flat) > 0.05f) {
            const Quat want = lookRotation(glm::normalize(flat));
            const Quat now = transform().rotation();
            // q and -q are the same rotation, hence abs; min keeps rounding from pushing acos out
            // of range.
            const float cosHalf = std::min(1.0f, std::abs(glm::dot(now, want)));
            const float angle = glm::degrees(2 * std::acos(cosHalf));
            const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
            // At 120 degrees per second and dt 0.02 the limit is 2.4 degrees, so a 90 degree turn
            // advances by 2.4 / 90 of the way. angle exceeds maxTurn there, so it is not zero.
            transform().setRotation(angle <= maxTurn ? want : glm::slerp(now, want, maxTurn / angle));
        }
    }
}

} // namespace engine
