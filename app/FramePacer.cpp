/*
 * Sleeps until deadlines one period apart and measures the time between calls, through a clock and
 * a sleep passed in.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

// last_ is read through now_, so now_ must stay declared before it.
FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)), last_(now_()), due_(last_) {}

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

float FramePacer::pace(int targetFrameRate, float longest) {
    if (targetFrameRate > 0) {
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        due_ += period;
        const auto before = now_();
        // More than a whole frame late: start afresh rather than burst.
        if (before > due_ + period) due_ = before;
        else sleepUntil_(due_);
    }
    const auto now = now_();
    const float delta = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // Unpaced frames carry the deadline along, so pacing resumes from here, not from an old
    // moment.
    if (targetFrameRate <= 0) due_ = now;
    return std::min(delta, longest);
}
