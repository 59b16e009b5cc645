#pragma once
// Plays a cut scene: timed cues (callbacks) and camera moves along keyed
// positions and angles, for `duration` seconds of game time (or real time
// when useRealTime is set). `stopped` is raised when the timeline reaches
// its end or is stopped while playing; the listener gets the player.
//
// play() starts a stopped timeline from 0, resumes a paused one and leaves a
// playing one alone. Disabling the object stops it without notice: a scene
// being torn down does not start its level.

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {

class GameObject;

class TimelinePlayer : public Component {
public:
    enum class State { Stopped, Playing, Paused };

    // callOn (ComponentCall.h) makes a call that is safe once its component is gone.
    struct Cue {
        float time = 0;
        std::function<void()> call;
    };
    // Moves `target` (usually the cut-scene camera) through world poses.
    struct CameraMove {
        Ref<GameObject> target;
        std::vector<PoseKey> keys; // world position and Euler angles, sorted by time
    };

    float duration = 0;
    bool useRealTime = false;
    bool playOnAwake = false;
    std::vector<Cue> cues;
    std::vector<CameraMove> cameraMoves;

    Event<TimelinePlayer&> stopped;

    void play();
    void pause();
    void stop();
    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }
    double playbackTime() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    // Runs the cues in (from, to], or [from, to] on the first evaluation,
    // and places the cameras; false when a cue stopped or restarted the timeline.
    bool evaluate(double from, double to);

    State state_ = State::Stopped;
    double time_ = 0;
    bool evaluatedStart_ = false;
    long runId_ = 0; // moves on every start and stop
};

} // namespace engine
