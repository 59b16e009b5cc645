/*
 * Plays one clip at a time from a list searched by name. Play selects the clip and poses its
 * start; onLateUpdate then advances the time, runs the timed events it passes and applies the
 * pose. playing_ and default_ index clips_, with -1 for none. playId_ changes on every start, stop
 * and natural end, which tells fireEvents that a callback has changed the playback.
 */
#include "platform/anim/ClipPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace engine {

int ClipPlayer::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip->name == name) return static_cast<int>(i);
    return -1;
}

// A clip whose name is already present replaces the old one in its entry, which keeps its speed.
// Playback of the old clip stops first, because time_ was measured along it.
ClipPlayer::ClipState* ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return nullptr;
    if (int i = indexOf(clip->name); i >= 0) {
        if (playing_ == i) Stop();
        clips_[static_cast<std::size_t>(i)].clip = std::move(clip);
        return &clips_[static_cast<std::size_t>(i)];
    }
    clips_.push_back(ClipState{std::move(clip)});
    if (default_ < 0) default_ = static_cast<int>(clips_.size()) - 1;
    return &clips_.back();
}

void ClipPlayer::setDefaultClip(std::string_view name) {
    if (int i = indexOf(name); i >= 0) default_ = i;
}

const AnimationClip* ClipPlayer::clip() const {
    return default_ >= 0 ? clips_[static_cast<std::size_t>(default_)].clip.get() : nullptr;
}

ClipPlayer::ClipState* ClipPlayer::state(std::string_view name) {
    const int i = indexOf(name);
    return i >= 0 ? &clips_[static_cast<std::size_t>(i)] : nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::state(std::string_view name) const {
    const int i = indexOf(name);
    return i >= 0 ? &clips_[static_cast<std::size_t>(i)] : nullptr;
}

float ClipPlayer::length(std::string_view name) const {
    const ClipState* s = state(name);
    return s ? s->length() : 0.0f;
}

void ClipPlayer::setSpeed(std::string_view name, float speed) {
    if (ClipState* s = state(name)) s->speed = speed;
}

// The clip is matched by name when events fire, so an event may be added before its clip and
// outlives a replacement.
void ClipPlayer::addEvent(std::string_view clipName, float time, std::function<void()> callback) {
    events_.push_back({std::string(clipName), time, std::move(callback)});
}

// Restarts the clip even if it is already playing. Events at time 0 wait for the next update,
// since passStarted_ is cleared here.
bool ClipPlayer::Play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) {
        Log::warning("ClipPlayer on '{}': no clip named '{}'", gameObject().name(), name);
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    playing_ = i;
    time_ = 0;
    passStarted_ = false;
    ++playId_;
    applyPose();
    return true;
}

bool ClipPlayer::Play() {
    if (default_ < 0) return false;
    return Play(clips_[static_cast<std::size_t>(default_)].clip->name);
}

void ClipPlayer::Stop() {
    playing_ = -1;
    time_ = 0;
    ++playId_;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].clip->name == name;
}

const ClipPlayer::ClipState* ClipPlayer::current() const {
    return playing_ >= 0 ? &clips_[static_cast<std::size_t>(playing_)] : nullptr;
}

// Each step covers times after `from` up to and including `to`, so an event at 0.1 fires in the
// step 0 to 0.1 and not again in 0.1 to 0.2. includeFrom lets a pass's first step catch events at
// 0. On false the caller must leave the playback state alone, as a callback has restarted or
// stopped it.
bool ClipPlayer::fireEvents(float from, float to, bool includeFrom) {
    const long id = playId_;
    const std::string clipName = clips_[static_cast<std::size_t>(playing_)].clip->name;
    // By index and with a copy of the callback: a callback may add events.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const TimedEvent& e = events_[i];
        if (e.clip != clipName) continue;
        const bool due = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!due || !e.callback) continue;
        auto callback = e.callback;
        callback();
        if (playId_ != id) return false;
    }
    return true;
}

void ClipPlayer::applyPose() {
    if (playing_ < 0) return;
    const AnimationClip& c = *clips_[static_cast<std::size_t>(playing_)].clip;
    if (c.pose.empty()) return;
    const Pose pose = samplePose(c.pose, time_);
    transform().setLocalPosition(pose.position);
    transform().setLocalRotation(pose.rotation);
}

void ClipPlayer::onLateUpdate() {
    if (playing_ < 0) return;
    const ClipState& s = clips_[static_cast<std::size_t>(playing_)];
    const float length = std::max(s.length(), 0.0f);
    float next = time_ + time().deltaTime * std::max(s.speed, 0.0f);

    if (s.clip->wrapMode == WrapMode::Loop && length > 0) {
        // A frame longer than the clip still plays each cycle's events once.
        while (next >= length) {
            // With length 1, time 0.9 and next 2.2, this finishes the first pass, runs a whole
            // second one and leaves next at 0.2.
            if (!fireEvents(time_, length, !passStarted_)) return;
            next -= length;
            time_ = 0;
            passStarted_ = false;
        }
        if (!fireEvents(time_, next, !passStarted_)) return;
        passStarted_ = true;
        time_ = next;
        applyPose();
        return;
    }

    // A looping clip of zero length also comes here and ends at once.
    const bool ends = next >= length;
    if (ends) next = length;
    if (!fireEvents(time_, next, !passStarted_)) return;
    passStarted_ = true;
    time_ = next;
    applyPose();
    // Cleared only after applyPose, which does nothing without a playing clip, so the object keeps
    // the final pose.
    if (ends) {
        playing_ = -1;
        ++playId_;
    }
}

void ClipPlayer::onEnable() {
    if (playAutomatically) Play();
}

void ClipPlayer::onDisable() { Stop(); }

} // namespace engine
