#pragma once
// Plays named animation clips on its object, one at a time, in game time:
// a slowed game slows its animations. Each clip has its own speed; a clip
// that does not loop stops after length / speed seconds. Timed events call
// back once each time playback passes their time (once per play, once per
// cycle of a looping clip); stopping or restarting a clip skips the events
// it had not reached.
//
// The default clip plays by itself each time the object is enabled when
// playAutomatically is set.

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

namespace engine {

class ClipPlayer : public Component {
public:
    struct ClipState {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        const std::string& name() const { return clip->name; }
        float length() const { return clip->length; }
    };

    bool playAutomatically = true;

    // Adds (or replaces) a clip under its name; the first one added becomes
    // the default clip unless one is set. Null for a null clip. States stay
    // where they are as clips are added.
    ClipState* addClip(std::shared_ptr<const AnimationClip> clip);
    void setDefaultClip(std::string_view name);
    // The default clip, or null.
    const AnimationClip* clip() const;
    ClipState* state(std::string_view name);
    const ClipState* state(std::string_view name) const;
    // Length in seconds at speed 1; 0 for an unknown clip.
    float length(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);

    // Calls `callback` when playback of `clipName` passes `time` seconds;
    // callOn (ComponentCall.h) makes one that calls a component's operation.
    void addEvent(std::string_view clipName, float time, std::function<void()> callback);

    // Plays the named clip from its start; false (and a warning) for an unknown name.
    bool Play(std::string_view name);
    // Plays the default clip.
    bool Play();
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing now, or null.
    const ClipState* current() const;
    // Seconds into the playing clip (clip time, so speed 2 advances it twice as fast).
    float playbackTime() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    struct TimedEvent {
        std::string clip;
        float time;
        std::function<void()> callback;
    };
    int indexOf(std::string_view name) const;
    // Fires the playing clip's events in (from, to], or [from, to] at the
    // start of a pass; false when a callback restarted or stopped playback.
    bool fireEvents(float from, float to, bool includeFrom);
    void applyPose();

    std::deque<ClipState> clips_;
    std::vector<TimedEvent> events_;
    int default_ = -1;
    int playing_ = -1;
    float time_ = 0;
    bool passStarted_ = false; // the events at the pass's first moment have fired
    long playId_ = 0;          // moves on every Play and Stop
};

} // namespace engine
