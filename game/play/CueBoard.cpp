/*
 * Collects targets, hits and bombing runs from game events and rebuilds the HUD's cue state from
 * them late in each frame. The event handlers only store; onLateUpdate turns what they stored into
 * markers, brackets, arrows and lead rings. The order there matters: placeTargets refreshes the
 * position and smoothed velocity that solveLeads aims with, and solveLeads fills flight_, from
 * which checkRange takes the launcher's reach.
 */
#include "game/play/CueBoard.h"

#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/CueHud.h"
#include "game/player/RPG.h"
#include "game/player/explosive.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

CueTargetKind kindOf(const engine::GameObject& object) {
    // The order decides for an object that carries both components: it counts as an aircraft.
    if (object.getComponent<PlaneCntrl>()) return CueTargetKind::Aircraft;
    if (object.getComponent<explosive>()) return CueTargetKind::Prop;
    return CueTargetKind::Ground;
}

// The middle of the target's body and the radius of a ball round it, from its first collider.
std::pair<Vec3, float> bodyOf(const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    // Half the diagonal of the scaled box reaches its corners: a size of 2 by 2 by 1 has a
    // diagonal of 3 and gives a radius of 1.5.
    if (const auto* box = object.getComponent<engine::BoxCollider>())
        return {t.transformPoint(box->center), 0.5f * glm::length(box->size * scale)};
    if (const auto* capsule = object.getComponent<engine::CapsuleCollider>())
        return {t.transformPoint(capsule->center), 0.5f * capsule->height * largest};
    if (const auto* sphere = object.getComponent<engine::SphereCollider>())
        return {t.transformPoint(sphere->center), sphere->radius * largest};
    return {t.position(), 1.0f};
}

// A point in the camera's own axes: x right, y up, z forward.
Vec3 inView(const engine::Camera& camera, const Vec3& world) {
    const engine::Transform& t = camera.transform();
    // Only position and rotation are undone, not scale, so z is the distance ahead of the camera
    // in world units.
    return glm::inverse(t.rotation()) * (world - t.position());
}

// The size on screen of the target's box (its corners' extent), or of the
// ball of `radius` round it for other shapes, in pixels.
Vec2 outline(const engine::Camera& camera, const engine::GameObject& object, float radius, float depth, float tanHalf) {
    const float height = camera.engine().screenSize().y;
    const auto* box = object.getComponent<engine::BoxCollider>();
    // Half the screen height covers depth * tanHalf world units. A radius of 1 at depth 10 with
    // tanHalf 0.5 on a screen 1000 pixels high gives 2 / 5 * 500 = 200 pixels.
    if (!box) return Vec2{2 * radius / (depth * tanHalf) * 0.5f * height};
    Vec2 low{1e9f}, high{-1e9f};
    const engine::Transform& t = object.transform();
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the side on each axis: i = 5 is right, bottom, front.
        const Vec3 corner = box->center + 0.5f * box->size * Vec3{i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
        const Vec3 world = t.transformPoint(corner);
        // A corner at or behind the near plane has no usable place on screen and would spoil the
        // extent, so the whole box falls back to the ball's size.
        if (inView(camera, world).z <= camera.nearClipPlane)
            return Vec2{2 * radius / (depth * tanHalf) * 0.5f * height};
        const Vec3 p = camera.worldToScreenPoint(world);
        low = glm::min(low, Vec2{p.x, p.y});
        high = glm::max(high, Vec2{p.x, p.y});
    }
    return high - low;
}

} // namespace

void CueBoard::onEnable() {
    listening_.clear();
    listening_.emplace_back(EnemyStats::appeared.connect([this](EnemyStats& s) { track(s); }));
    listening_.emplace_back(EnemyStats::damaged.connect([this](EnemyStats& s, float) { noteHit(s, false); }));
    listening_.emplace_back(EnemyStats::killed.connect([this](EnemyStats& s) { noteHit(s, true); }));
    listening_.emplace_back(
        PlaneCntrl::bombingRunBegun.connect([this](PlaneCntrl& plane) { runs_.emplace_back(plane); }));
    // Targets enabled before the board raised their event unheard, so they are looked up here;
    // track drops duplicates.
    for (EnemyStats* stats : engine().findObjectsOfType<EnemyStats>()) track(*stats);
}

// The events are static and can outlive the board, while the handlers hold its address, so the
// connections must not stay behind.
void CueBoard::onDisable() { listening_.clear(); }

void CueBoard::track(EnemyStats& stats) {
    for (const Tracked& t : targets_)
        if (t.stats.get() == &stats) return;
    targets_.push_back(Tracked{engine::Ref<EnemyStats>(stats), kindOf(stats.gameObject())});
}

void CueBoard::noteHit(EnemyStats& stats, bool killed) {
    // Several hits on one target in a frame (a blast on each of its
    // colliders, a burst) make one marker; a kill outranks a hit.
    for (Pending& p : pending_)
        if (p.stats.get() == &stats) {
            p.killed = p.killed || killed;
            return;
        }
    pending_.push_back(Pending{engine::Ref<EnemyStats>(stats), killed});
}

void CueBoard::raiseMarkers() {
    for (const Pending& p : pending_) {
        state_.markers.push_back(CueMarker{p.killed ? CueMarkerKind::Kill : CueMarkerKind::Hit,
                                           p.killed ? CueMarker::killSeconds : CueMarker::hitSeconds});
        // The two counts only go up here, whereas the markers themselves expire.
        ++(p.killed ? state_.killMarkers : state_.hitMarkers);
    }
    pending_.clear();
}

void CueBoard::ageMarkers(float dt) {
    for (CueMarker& m : state_.markers) m.secondsLeft -= dt;
    std::erase_if(state_.markers, [](const CueMarker& m) { return m.secondsLeft <= 0; });
}

bool CueBoard::inHand(const engine::Component* weapon) const {
    if (!weapon || !weapon->isActiveAndEnabled()) return false;
    // Without a selector there is no choice of weapon, so an enabled one counts as in hand.
    // Otherwise the drawn slot must hold this weapon's own object; a negative slot matches
    // nothing.
    if (!selector) return true;
    const int drawn = selector->drawnWeapon();
    return drawn >= 0 && drawn < static_cast<int>(selector->Weapons.size()) &&
        selector->Weapons[static_cast<std::size_t>(drawn)].get() == &weapon->gameObject();
}

void CueBoard::onLateUpdate() {
    // Markers fade in real time, so one still goes while slow motion runs.
    const float dt = time().unscaledDeltaTime;
    // Ageing comes before raising, so a new marker does not lose part of its time on the frame it
    // appears.
    ageMarkers(dt);
    raiseMarkers();

    std::erase_if(runs_, [](const engine::Ref<PlaneCntrl>& plane) {
        return !plane || !plane->onBombingRun() || plane->deployed();
    });
    // Cleared before the camera check, so that no cue from an earlier frame stays in the state
    // when the view is off.
    state_.bomberInbound = false;
    state_.brackets.clear();
    state_.arrows.clear();
    state_.leadRings.clear();
    state_.outOfRange = false;
    state_.aiming = false;
    // placeTargets reads each target's stats without a test, so removed targets must be gone by
    // then.
    std::erase_if(targets_, [](const Tracked& t) { return !t.stats; });
    engine::Camera* camera = view.get();
    if (!camera || !camera->isActiveAndEnabled()) return;
    // Without the player's view (a cut scene) there is nothing to cue.
    state_.bomberInbound = !runs_.empty();
    state_.screenSize = engine().screenSize();
    placeTargets(*camera, time().deltaTime);
    solveLeads(*camera);
    checkRange(*camera);
    if (inHand(launcher.get())) state_.aiming = launcher->aiming();
    else if (inHand(gun.get())) state_.aiming = gun->aiming();
    if (hud) hud->show(state_);
}

void CueBoard::placeTargets(const engine::Camera& camera, float dt) {
    const Vec2 screen = state_.screenSize;
    const Vec2 middle = screen * 0.5f;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // The share of the gap to close this frame, which makes the smoothing independent of frame
    // rate: a dt equal to velocitySmoothing closes about 63 percent. A paused game gives 0 and
    // leaves the velocity alone.
    const float follow = dt > 0 ? 1.0f - std::exp(-dt / velocitySmoothing) : 0.0f;
    for (Tracked& t : targets_) {
        const engine::GameObject& object = t.stats->gameObject();
        if (t.stats->isDead() || !object.activeInHierarchy()) {
            // Forgetting the target makes its velocity start from zero when it returns; otherwise
            // the jump from its old position would count as speed.
            t.seen = false;
            continue;
        }
        const auto [centre, radius] = bodyOf(object);
        if (t.seen && dt > 0) t.velocity += ((centre - t.last) / dt - t.velocity) * follow;
        else if (!t.seen) t.velocity = Vec3{0};
        t.last = centre;
        t.seen = true;

        const auto* plane = object.getComponent<PlaneCntrl>();
        const bool inbound = plane && plane->onBombingRun() && !plane->deployed();
        const Vec3 local = inView(camera, centre);
        const Vec3 onScreen = camera.worldToScreenPoint(centre);
        // The depth is tested as well, because a point behind the camera can still project to
        // coordinates inside the screen.
        if (local.z > camera.nearClipPlane && onScreen.x >= 0 && onScreen.x <= screen.x && onScreen.y >= 0 &&
            onScreen.y <= screen.y) {
            state_.brackets.push_back(CueBracket{
                Vec2{onScreen.x, onScreen.y},
                glm::max(Vec2{minBracket}, outline(camera, object, radius, local.z, tanHalf)), t.kind, inbound});
            continue;
        }
        // Towards the target as seen from the middle of the screen (y down);
        // one straight behind points down, where turning round begins.
        Vec2 direction{local.x, -local.y};
        if (glm::length(direction) < 1e-4f) direction = Vec2{0, 1};
        direction = glm::normalize(direction);
        // Where the way from the middle leaves the rectangle the arrows keep to.
        const float edge = edgeShare * screen.y;
        // Capping both corners at the middle keeps the rectangle from turning inside out, so the
        // way out of it is never negative.
        const Vec2 low{edge, std::min(topShare * screen.y, middle.y)}, high = glm::max(screen - Vec2{edge}, middle);
        // Pixels to travel along the direction before crossing the side on this axis; with almost
        // no movement on the axis the side is never met, hence the huge value.
        const auto reachOn = [&](int axis) {
            if (direction[axis] > 1e-6f) return (high[axis] - middle[axis]) / direction[axis];
            if (direction[axis] < -1e-6f) return (low[axis] - middle[axis]) / direction[axis];
            return 1e9f;
        };
        // The nearer side is met first. With direction (0.6, 0.8) and sides 900 and 400 pixels
        // away, the reaches are 1500 and 500, so the arrow sits 300 across and 400 down from the
        // middle.
        const float reach = std::min(reachOn(0), reachOn(1));
        state_.arrows.push_back(CueArrow{middle + direction * reach, direction, t.kind, inbound});
    }
}

void CueBoard::solveLeads(const engine::Camera& camera) {
    if (!inHand(launcher.get())) return;
    // Worked out once from the projectile and kept for later frames.
    if (!flight_ && launcher->projectile) flight_ = RocketFlight::of(engine(), *launcher->projectile);
    if (!flight_) return;
    const engine::Transform& eye = camera.transform();
    const Vec3 from = launcher->projectilePos ? launcher->projectilePos->transform().position() : eye.position();
    const Vec2 screen = state_.screenSize;
    for (const Tracked& t : targets_) {
        // A target not seen this frame has a stale position and velocity.
        if (!t.seen || t.kind != CueTargetKind::Aircraft) continue;
        const Vec3 centre = t.last;
        const auto seconds = flight_->interceptTime(from, centre, t.velocity);
        // No time means the rocket cannot meet this target, so it gets no ring.
        if (!seconds) continue;
        // The rocket flies along the view from the tube: the crosshair must
        // point the way from the tube to the meeting point.
        const Vec3 meeting = centre + t.velocity * *seconds;
        const Vec3 way = meeting - from;
        if (glm::length(way) < 1e-3f) continue;
        // The way is laid off from the eye, not the tube, so the ring shows a parallel direction.
        // Projecting the meeting point itself would be wrong by the tube's offset from the eye,
        // and the more so the nearer the target.
        const Vec3 aimPoint = eye.position() + glm::normalize(way) * glm::length(way);
        if (inView(camera, aimPoint).z <= camera.nearClipPlane) continue;
        const Vec3 p = camera.worldToScreenPoint(aimPoint);
        if (p.x < 0 || p.x > screen.x || p.y < 0 || p.y > screen.y) continue;
        const Vec3 now = camera.worldToScreenPoint(centre);
        state_.leadRings.push_back(CueLeadRing{Vec2{p.x, p.y}, Vec2{now.x, now.y}, *seconds});
    }
}

void CueBoard::checkRange(const engine::Camera& camera) {
    float reach = 0;
    if (inHand(gun.get())) reach = gun->range;
    else if (inHand(launcher.get()) && flight_) reach = flight_->reach();
    // With neither weapon in hand, or no known rocket flight, there is no reach to compare.
    if (!(reach > 0)) return;
    const engine::Transform& eye = camera.transform();
    const auto hit =
        engine().system<engine::PhysicsWorld>().raycast(eye.position(), eye.forward(), rangeCheckDistance, aimMask);
    // The ray has its own length, so it can find what lies past the weapon's reach: with a reach
    // of 100, a hit at 150 goes on to the target check and one at 80 does not.
    if (!hit || !hit->gameObject || hit->distance <= reach) return;
    // The collider may sit on a child of the target, so the parents are searched too. Scenery and
    // dead targets raise no warning.
    const auto* stats = hit->gameObject->getComponentInParent<EnemyStats>();
    state_.outOfRange = stats && !stats->isDead();
}
