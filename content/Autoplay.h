#pragma once
// A whole run played without a player's hands: the bot through the tutorial
// and every level, or a recorded tape played back. Either way each level's
// end is told in one line (with a digest of the level's state, so two runs
// can be compared) and the run is summed up at the end.

#include "content/Demo.h"
#include "content/InputTape.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

struct LevelResult {
    int level = 0; // from 1
    bool won = false;
    int destroyed = 0, targets = 0;
    float timeLeft = 0;  // seconds on the level's clock
    int cash = 0;        // the player's cash once the level was paid
    float timeLimit = 0; // seconds the level's clock started from
    int shotsFired = 0;  // rockets (plain and guided) and minigun rounds
    int shotsHit = 0;    // of those, the ones whose blow or blast reached a target
    int guidedFired = 0;
    std::uint64_t digest = 0;
};

std::string describe(const LevelResult& result);

struct AutoplayReport {
    std::function<void(const std::string&)> print; // each line as it comes
    std::vector<LevelResult> levels;               // every attempt, in order
    bool tutorialDone = false;                     // played to its end (not skipped)

    // Won: the last attempt of every level played was a win, and the run
    // went on to a level selection with no further level.
    bool allWon() const;
    // The last attempt at `level` was a win.
    bool wonLevel(int level) const;
    std::string summary() const;
    int levelCount = 0; // the levels the game has
};

// The bot plays every level (or, with `oneLevel`, only the level the run
// starts in, with its retries); what its hand does goes onto `record` if given.
void startAutoplay(engine::Engine& engine, std::shared_ptr<AutoplayReport> report, InputTape* record,
                   DemoHands hands = {}, bool oneLevel = false);
// The tape's events are fed back at the frames they were taken.
void startReplay(engine::Engine& engine, std::shared_ptr<AutoplayReport> report, InputTape tape);

} // namespace content
