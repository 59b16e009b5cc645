#pragma once
// How the levels stand against a person: the person bot's runs, a level by
// seed table, and the goal each band of levels must meet. Early levels teach
// (nearly every first try wins, with plain rockets), middle ones ask for a
// retry now and then, the last ones for effort; and from the fourth level on
// a level must keep the player busy, not be won with half its clock to spare.

#include "content/Autoplay.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <vector>

namespace content {

struct BalanceGoal {
    int firstLevel = 1, lastLevel = 1;
    double wonFirst = 0;           // share of seeds won on the first attempt, at least
    double wonWithinThree = 0;     // share of seeds won within three attempts, at least
    bool plainRocketsOnly = false; // no guided rocket fired on the way
    bool busy = false;             // median time left under half the clock
};

// The goals, by band of levels.
const std::vector<BalanceGoal>& balanceGoals();

class BalanceTable {
public:
    struct Row {
        int level = 0;
        std::vector<std::uint64_t> seeds;
        std::vector<int> winningAttempt; // per seed: 1 to 3, 0 when not won
        int wonFirst = 0, wonWithinThree = 0;
        int guidedFired = 0, shotsFired = 0, shotsHit = 0;
        std::optional<double> medianShareLeft; // of the clock, over the won seeds
        bool met = true;
        std::string shortOf; // what the goal missed, when it did
    };

    // One seed's attempts at `level`, in order (other levels' lines are ignored).
    void add(int level, std::uint64_t seed, const std::vector<LevelResult>& attempts);
    std::vector<Row> rows() const;
    bool goalsMet() const;
    void print(std::ostream& out) const;

private:
    std::map<int, std::vector<std::pair<std::uint64_t, std::vector<LevelResult>>>> runs_;
};

} // namespace content
