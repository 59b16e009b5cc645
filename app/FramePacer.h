#pragma once
// Paces the windowed loop to a target frame rate against absolute deadlines:
// each frame is due one period after the previous one was due, not after the
// previous sleep ended, so a sleep that overruns a little is paid back by the
// next one instead of adding up. After a stall longer than a frame the
// deadlines start again from now, so the game never races to catch up.

#include <chrono>
#include <functional>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // How to wait until a moment; the loop sleeps, tests move a fake clock.
    using SleepUntil = std::function<void(Clock::time_point)>;
    using Now = std::function<Clock::time_point()>;

    FramePacer(Now now, SleepUntil sleepUntil);
    FramePacer(); // the steady clock and the thread's sleep

    // Waits out what `targetFrameRate` leaves of this frame (none when it is
    // 0 or less) and returns the real seconds since the last call, at most
    // `longest` so a stall never becomes one huge step.
    float pace(int targetFrameRate, float longest);

private:
    Now now_;
    SleepUntil sleepUntil_;
    Clock::time_point last_, due_;
};
