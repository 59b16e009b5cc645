#include "content/PersonBrain.h"

#include "content/PersonLimits.h"
#include "content/RocketFlight.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {
namespace {

namespace limits = person_limits;

// How the person plays (choices, not limits): how close the crosshair must
// be to the point meant before a finger presses, where the eyes rest while
// looking for something, and when the minigun is walked in.
constexpr float rocketFireDegrees = 1.0f;
constexpr float bulletFireDegrees = 1.5f;
constexpr float minigunReach = 100;         // metres: tracers stop there
constexpr float walkInBeyond = 40;          // metres: a far ground target is walked towards with the minigun
constexpr float searchPitch = 8;            // degrees above the horizon while turning to a blip
constexpr float blipAhead = 20;             // degrees: a blip this close to the heading is not turned to
constexpr float lookAroundStep = 15;        // degrees ahead of the view while sweeping round with nothing to go by
constexpr float watchLandingSeconds = 0.3f; // after a rocket's flight, before the next at the same target
constexpr float ringOnTargetDegrees = 2;    // a lead ring this close to the target is the target's

float yawOf(const engine::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
float pitchOf(const engine::Vec3& d) { return glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))); }
float wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360.0f : degrees) - 180.0f;
}
float degreesBetween(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
engine::Vec3 direction(float yaw, float pitch) {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

// One axis of the hand: the rate that closes `gap` degrees without
// overshooting at the hand's braking, plus the point's own motion.
float wantedRate(float gap, float drift) {
    const float closing = std::min(std::abs(gap) / limits::closeGapSeconds,
                                   std::sqrt(2 * limits::turnDegreesPerSecondSquared * std::abs(gap)));
    return std::copysign(closing, gap) + drift;
}

} // namespace

bool PersonBrain::Finger::press(bool wanted) {
    ++frames_;
    if (wanted != down_ && frames_ >= limits::holdFrames) down_ = wanted, frames_ = 0;
    return down_;
}

PersonBrain::PersonBrain(std::uint64_t seed) : random_(seed) {}

double PersonBrain::normal() {
    // Box-Muller from the generator's own bits, the same on every standard library.
    auto uniform = [this] { return (static_cast<double>(random_() >> 11) + 0.5) * 0x1.0p-53; };
    return std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
}

void PersonBrain::newAttempt() {
    tracks_.clear();
    engaged_.reset();
    choosingSince_.reset();
    choosing_ = false;
    turnRate_ = engine::Vec2{0};
    holdFireUntil_ = 0;
    lastAmmo_.reset();
    askedShop_ = false;
}

void PersonBrain::wanderAim(float dt) {
    // A slow wander (an Ornstein-Uhlenbeck walk) with the spread of a hand.
    const double keep = std::exp(-dt / limits::aimDriftSeconds);
    const double step = limits::aimErrorDegrees * std::sqrt(1 - keep * keep);
    aimError_.x = static_cast<float>(aimError_.x * keep + step * normal());
    aimError_.y = static_cast<float>(aimError_.y * keep + step * normal());
}

void PersonBrain::watch(const PersonPercept& seen) {
    for (const SeenTarget& t : seen.targets) {
        Track& track = tracks_[t.id];
        if (track.samples.empty()) track.firstSeen = seen.seconds;
        track.kind = t.kind;
        track.lastSeen = seen.seconds;
        track.samples.emplace_back(seen.seconds, t.position);
        while (track.samples.front().first < seen.seconds - limits::watchWindowSeconds) track.samples.pop_front();
    }
    std::erase_if(tracks_,
                  [&](const auto& entry) { return seen.seconds - entry.second.lastSeen > limits::forgetSeconds; });
    // Out of sight, the watching stops; back in sight it starts afresh.
    for (auto& [id, track] : tracks_)
        if (track.lastSeen < seen.seconds) track.samples.clear();
}

const SeenTarget* PersonBrain::choose(const PersonPercept& seen) {
    std::vector<const SeenTarget*> noticed;
    for (const SeenTarget& t : seen.targets) {
        if (seen.seconds - tracks_.at(t.id).firstSeen < limits::reactionSeconds) continue; // not noticed yet
        if (engaged_ && *engaged_ == t.id) return &t;
        noticed.push_back(&t);
    }
    choosing_ = false;
    // The one engaged went down or out of sight: finding the next is a choice from now.
    if (engaged_) choosingSince_ = seen.seconds;
    if (noticed.empty()) return nullptr;
    if (!choosingSince_ && noticed.size() > 1) {
        choosingSince_ = seen.seconds;
        for (const SeenTarget* t : noticed) choosingSince_ = std::min(*choosingSince_, tracks_.at(t->id).firstSeen);
    }
    if (choosingSince_ && seen.seconds - *choosingSince_ < limits::chooseTargetSeconds) {
        choosing_ = true;
        return nullptr;
    }
    choosingSince_.reset();
    // Bombers first (they wear the base down), then the nearest.
    auto score = [&](const SeenTarget* t) {
        return glm::length(t->position - seen.eye) - (t->kind == SeenKind::Aircraft ? 1e6f : 0.0f);
    };
    return *std::min_element(noticed.begin(), noticed.end(), [&](auto* a, auto* b) { return score(a) < score(b); });
}

engine::Vec2 PersonBrain::swing(const PersonPercept& seen, float yaw, float pitch, engine::Vec2 drift, bool aiming) {
    const float dt = std::max(seen.frameSeconds, 1e-4f);
    const engine::Vec2 want{wantedRate(wrap(yaw - yawOf(seen.forward)), drift.x),
                            wantedRate(pitch - pitchOf(seen.forward), drift.y)};
    const float speedUp = limits::turnDegreesPerSecondSquared * dt;
    for (int axis = 0; axis < 2; ++axis) {
        const float target = std::clamp(want[axis], -limits::turnDegreesPerSecond, limits::turnDegreesPerSecond);
        turnRate_[axis] += std::clamp(target - turnRate_[axis], -speedUp, speedUp);
    }
    const float perX = aiming ? seen.yawPerUnitAiming : seen.yawPerUnit;
    const float perY = aiming ? seen.pitchPerUnitAiming : seen.pitchPerUnit;
    return {turnRate_.x * dt / (std::abs(perX) > 1e-4f ? perX : 1e-4f),
            turnRate_.y * dt / (std::abs(perY) > 1e-4f ? perY : 1e-4f)};
}

PersonIntent PersonBrain::think(const PersonPercept& seen) {
    PersonIntent out;
    const float dt = std::max(seen.frameSeconds, 1e-4f);
    wanderAim(dt);
    watch(seen);
    const bool minigun = seen.weapon == HeldWeapon::Minigun;
    const bool launcher = seen.weapon == HeldWeapon::RocketLauncher;
    bool fire = false, aim = false, guided = false, reload = false;
    if (!seen.playing || seen.weapon == HeldWeapon::None) {
        turnRate_ = engine::Vec2{0};
        engaged_.reset();
    } else {
        const SeenTarget* target = choose(seen);
        engaged_ = target ? std::optional(target->id) : std::nullopt;
        const int ammo = seen.clip.value_or(0) + seen.reserve.value_or(0);
        // A shot seen leaving (the readout dropped): watch where a rocket lands.
        if (launcher && lastAmmo_ && ammo < *lastAmmo_ && target)
            holdFireUntil_ =
                seen.seconds + rocketFlightTime(glm::length(target->position - seen.eye)) + watchLandingSeconds;
        lastAmmo_ = ammo;
        const bool plainLeft = ammo > 0;
        const int guidedLeft = seen.guided.value_or(1); // no readout: try
        const bool wantGuided = seen.drill == PersonPercept::Drill::Guided ||
            (seen.drill == PersonPercept::Drill::None && !plainLeft && launcher);
        aim = minigun;
        reload = minigun && seen.clip == 0 && seen.reserve.value_or(0) > 0;
        if (target) {
            const Track& track = tracks_.at(target->id);
            // Where it is and how it moves, from the last half second watched.
            const auto& s = track.samples;
            const float watched = s.back().first - s.front().first;
            engine::Vec3 velocity{0};
            if (watched >= limits::watchBeforeLeadSeconds) {
                float mt = 0;
                engine::Vec3 mp{0};
                for (const auto& [t, p] : s) mt += t, mp += p;
                mt /= static_cast<float>(s.size()), mp /= static_cast<float>(s.size());
                float tt = 0;
                engine::Vec3 tp{0};
                for (const auto& [t, p] : s) tt += (t - mt) * (t - mt), tp += (t - mt) * (p - mp);
                velocity = tp / std::max(tt, 1e-6f);
            }
            const bool known = watched >= limits::watchBeforeLeadSeconds;
            // A plain rocket is led by its flight; a guided one and a bullet go straight at it.
            const bool lead = launcher && !wantGuided;
            auto aimPoint = [&](float ahead) {
                const engine::Vec3 at = target->position + velocity * ahead;
                engine::Vec3 point = at;
                if (lead)
                    for (int i = 0; i < 3; ++i) point = at + velocity * rocketFlightTime(glm::length(point - seen.eye));
                return point;
            };
            engine::Vec3 now = aimPoint(0) - seen.eye;
            const engine::Vec3 soon = aimPoint(0.1f) - seen.eye;
            const engine::Vec2 drift{wrap(yawOf(soon) - yawOf(now)) / 0.1f, (pitchOf(soon) - pitchOf(now)) / 0.1f};
            // The HUD's lead ring on this aircraft says where a plain rocket must go: follow it.
            bool ringed = false;
            if (lead)
                for (const LeadRingSeen& ring : seen.leadRings)
                    if (degreesBetween(ring.aircraft, target->position - seen.eye) < ringOnTargetDegrees)
                        now = ring.aim, ringed = true;
            const float yaw = yawOf(now) + aimError_.x, pitch = pitchOf(now) + aimError_.y;
            const engine::Vec2 mouse = swing(seen, yaw, pitch, drift, aim);
            out.mouseX = mouse.x, out.mouseY = mouse.y;
            const float off = degreesBetween(seen.forward, direction(yaw, pitch));
            const float distance = glm::length(target->position - seen.eye);
            if (minigun) {
                fire = off < bulletFireDegrees && distance < minigunReach;
                out.walk = target->kind != SeenKind::Aircraft && distance > walkInBeyond ? 1.0f : 0.0f;
            } else if (launcher && off < rocketFireDegrees && seen.seconds >= holdFireUntil_) {
                if (wantGuided && guidedLeft > 0) guided = true;
                else if (wantGuided && seen.drill == PersonPercept::Drill::None && !askedShop_)
                    guided = askedShop_ = true;
                else if (!wantGuided && (known || ringed) && seen.clip.value_or(1) > 0) fire = true; // no readout: try
            }
        } else {
            // Nothing noticed: turn to the nearest blip off to the side, eyes
            // a little above the horizon; with no radar to go by, look round.
            const RadarBlipSeen* blip = nullptr;
            for (const RadarBlipSeen& b : seen.radar)
                if (std::abs(b.bearingDegrees) > blipAhead && (!blip || b.distance < blip->distance)) blip = &b;
            // Something just noticed, or a choice between things seen: the eyes stay.
            const bool noticing =
                choosing_ || std::any_of(seen.targets.begin(), seen.targets.end(), [&](const SeenTarget& t) {
                    return seen.seconds - tracks_.at(t.id).firstSeen < limits::reactionSeconds;
                });
            const float turn = noticing ? 0.0f
                : blip                  ? blip->bearingDegrees
                : seen.radar.empty()    ? lookAroundStep
                                        : 0.0f;
            const float yaw = yawOf(seen.forward) + turn;
            const float pitch = noticing ? pitchOf(seen.forward) : searchPitch;
            const engine::Vec2 mouse = swing(seen, yaw, pitch, engine::Vec2{0}, aim);
            out.mouseX = mouse.x, out.mouseY = mouse.y;
            // A blip ahead with nothing to see there: something is hidden; the minigun walks in on it.
            const bool ahead = std::any_of(seen.radar.begin(), seen.radar.end(), [](const RadarBlipSeen& b) {
                return std::abs(b.bearingDegrees) <= blipAhead;
            });
            out.walk = minigun && !blip && ahead && !noticing ? 1.0f : 0.0f;
        }
    }
    out.fire = fire_.press(fire);
    out.aim = aim_.press(aim);
    out.guided = guided_.press(guided);
    out.reload = reload_.press(reload);
    return out;
}

} // namespace content
