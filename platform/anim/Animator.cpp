/*
 * Keeps an object's named parameters in one map and, in the late update, turns them into clip
 * choices. The Set methods create an entry on first use and count the call; the getters look
 * without creating. onLateUpdate compares a rule's bool with the value last seen to find rises,
 * then picks one clip for the ClipPlayer on the same object: a fresh rise first, then a rising
 * clip still running, then the held or idle clip.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace engine {

Animator::Parameter& Animator::parameter(std::string_view name) {
    // The map's transparent hash lets a string_view be looked up directly; a std::string is built
    // only for a new name.
    auto it = parameters_.find(name);
    if (it == parameters_.end()) it = parameters_.emplace(std::string(name), Parameter{}).first;
    return it->second;
}

const Animator::Parameter* Animator::find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameter& p = parameter(name);
    p.boolValue = value;
    ++p.changes;
}

void Animator::SetFloat(std::string_view name, float value) {
    Parameter& p = parameter(name);
    p.floatValue = value;
    // A plain set drops leftover spring speed, so a later damped call starts from rest.
    p.velocity = 0;
    ++p.changes;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (dampTime <= 0) return SetFloat(name, value);
    Parameter& p = parameter(name);
    ++p.changes;
    // With no time passed the value holds, though the call has been counted.
    if (deltaTime <= 0) return;
    // Critically damped spring (the usual smooth-damp step): reaches the
    // target in about dampTime and never overshoots it.
    const float omega = 2.0f / dampTime;
    // From 0 at rest to 10 with dampTime 1 and deltaTime 0.5: omega 2, x 1, decay about 0.368, so
    // the value moves to about 2.63 and velocity to about 7.37.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = p.floatValue - value;
    const float temp = (p.velocity + omega * change) * deltaTime;
    p.velocity = (p.velocity - omega * temp) * decay;
    float next = value + (change + temp) * decay;
    // Passing the target, from either side, snaps to it and clears the speed that would carry on
    // beyond.
    if ((value - p.floatValue > 0) == (next > value)) {
        next = value;
        p.velocity = 0;
    }
    p.floatValue = next;
}

void Animator::SetInteger(std::string_view name, int value) {
    Parameter& p = parameter(name);
    p.intValue = value;
    ++p.changes;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& p = parameter(name);
    p.trigger = true;
    ++p.changes;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = parameters_.find(name); it != parameters_.end()) it->second.trigger = false;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->boolValue;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->floatValue : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->intValue : 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->trigger;
}

bool Animator::consumeTrigger(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || !it->second.trigger) return false;
    it->second.trigger = false;
    return true;
}

bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

long Animator::changeCount(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->changes : 0;
}

void Animator::onLateUpdate() {
    if (clipRules.empty() && idleClip.empty()) return;
    ClipPlayer* clips = gameObject().getComponent<ClipPlayer>();
    if (!clips) return;

    // A rule naming a clip the player lacks is skipped quietly: it would
    // otherwise warn every frame.
    const ClipRule* rising = nullptr;
    const ClipRule* held = nullptr;
    // The loop runs on after a match so that lower rules also record their bool and use up their
    // trigger; a pulse that loses is dropped, not played later.
    for (const ClipRule& rule : clipRules) {
        auto it = parameters_.find(rule.parameter);
        if (it == parameters_.end() || !clips->state(rule.clip)) continue;
        Parameter& p = it->second;
        const bool on = p.boolValue;
        const bool rose = on && !p.wasTrue;
        p.wasTrue = on;
        if (rule.onRise) {
            const bool fired = rose || p.trigger;
            p.trigger = false; // a rule consumes its trigger
            if (fired && !rising) rising = &rule;
        } else if (on && !held) {
            held = &rule;
        }
    }

    if (rising) {
        risingClip_ = rising->clip;
        clips->Play(rising->clip);
        return;
    }
    if (!risingClip_.empty() && clips->IsPlaying(risingClip_)) return; // let it finish
    risingClip_.clear();
    const std::string& wanted = held ? held->clip : idleClip;
    // Play rewinds, so a clip already running is left alone; a Once clip that has ended starts
    // again while it is still wanted.
    if (!wanted.empty() && clips->state(wanted) && !clips->IsPlaying(wanted)) clips->Play(wanted);
}

} // namespace engine
