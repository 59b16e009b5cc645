#pragma once
// Whether this run's saves reached the disk. Every writer of the player's
// data (the settings store, the progress and profile files) reports a write
// that failed here, so the player can be told on screen and a headless run
// can end with a failing status instead of claiming success.
//
// Depends on nothing but the standard library. Main thread only.

#include <string>

namespace engine {

class SaveHealth {
public:
    // A save that did not reach the disk: what it held ("settings",
    // "progress") and why ("No space left on device").
    void failed(std::string what, std::string why);

    bool anyFailed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    // The latest failure in one line for the player, e.g. "progress could not
    // be saved: No space left on device"; empty while none has failed.
    const std::string& lastProblem() const { return lastProblem_; }

private:
    int failures_ = 0;
    std::string lastProblem_;
};

} // namespace engine
