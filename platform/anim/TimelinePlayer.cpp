/*
 * Each late update of a playing timeline moves its clock forward, clamped to the duration, and
 * hands the interval just covered to evaluate(), which runs the due cues and then places the
 * camera targets. Starts and stops change runId_, so evaluate() can tell that a cue it called
 * ended or restarted the run and drops the rest of that frame. Reaching the end goes through
 * stop(), which notifies listeners; disabling skips that notice.
 */
#include "platform/anim/TimelinePlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace engine {

void TimelinePlayer::play() {
    if (!isActiveAndEnabled()) {
        // Whoever waits for `stopped` would wait for ever: say why.
        Log::warning("TimelinePlayer on '{}' is inactive and does not play", gameObject().name());
        return;
    }
    switch (state_) {
    case State::Playing: return;
    case State::Paused: state_ = State::Playing; return;
    case State::Stopped:
        state_ = State::Playing;
        time_ = 0;
        evaluatedStart_ = false;
        ++runId_;
        return;
    }
}

void TimelinePlayer::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void TimelinePlayer::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    ++runId_;
    stopped.invoke(*this);
}

bool TimelinePlayer::evaluate(double from, double to) {
    const long run = runId_;
    const bool includeFrom = !evaluatedStart_;
    evaluatedStart_ = true;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const double t = cues[i].time;
        // The interval is open at its start so a cue on a frame boundary runs once: with steps 0
        // to 0.5 and 0.5 to 1, a cue at 0.5 runs in the first only.
        const bool due = (includeFrom ? t >= from : t > from) && t <= to;
        if (!due || !cues[i].call) continue;
        auto call = cues[i].call; // a cue may change the list
        call();
        if (runId_ != run || state_ == State::Stopped) return false;
    }
    for (const CameraMove& move : cameraMoves) {
        GameObject* target = move.target.get();
        if (!target || move.keys.empty()) continue;
        const Pose pose = samplePose(move.keys, static_cast<float>(to));
        target->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
    return true;
}

void TimelinePlayer::onLateUpdate() {
    if (state_ != State::Playing) return;
    const Time& clock = time();
    const double step = useRealTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const double end = std::max(static_cast<double>(duration), 0.0);
    const double next = std::min(time_ + step, end);
    const double from = time_;
    // Stored before the cues run, so that a cue which restarts the timeline keeps its reset to 0.
    time_ = next;
    if (!evaluate(from, next)) return;
    if (next >= end && state_ == State::Playing) stop();
}

void TimelinePlayer::onEnable() {
    if (playOnAwake) play();
}

void TimelinePlayer::onDisable() {
    state_ = State::Stopped;
    ++runId_;
}

} // namespace engine
