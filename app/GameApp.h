#pragma once
// Runs the game: picks the backends (a window, sound and devices, or the
// headless ones), opens the player's store, registers the scenes and drives
// the frame loop until the player quits or the frame budget is spent.

#include "app/CommandLine.h"

#include <iosfwd>
#include <memory>

namespace engine {
class Engine;
}
namespace content {
struct AutoplayReport;
}

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err);

// The same run a frame at a time, for a host that owns the loop (a browser
// calls the game once per display refresh).
class GameRun {
public:
    // Null, with the reason on `err` and the exit status in `status`, when the
    // game cannot start.
    static std::unique_ptr<GameRun> start(const CommandLine& line, std::ostream& out, std::ostream& err, int& status);
    ~GameRun();
    // One frame; false, with nothing done, once the run is over. `paced`: the
    // loop waits out the target frame rate itself (a host that paces the
    // frames passes false).
    bool frame(bool paced);
    // Frames drawn so far (a paused frame left on the window is not one).
    long framesDrawn() const;
    // The running engine, for a host's own look at the game (a page's tests).
    engine::Engine& engine();
    // What the bot's or the tape's run has told so far, level by level.
    const content::AutoplayReport& report() const;
    // The closing lines (summary, recording, screenshot, frame times); the exit status.
    int finish();

private:
    struct State;
    explicit GameRun(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};
