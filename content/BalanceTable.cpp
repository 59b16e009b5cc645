/*
 * Gathers the attempts of many seeded runs by level and judges each level against the goal of its
 * band. Adding only files the attempts away; the rows, medians and verdicts are worked out anew on
 * each request, so printing and the overall verdict always reflect what has been added so far.
 * Levels come out in ascending order because the runs are kept in a map.
 */
#include "content/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace content {
namespace {

constexpr int attemptsCounted = 3;

// The first matching band wins, so bands must not overlap. A level outside them all gets null, and
// its row then counts as met.
const BalanceGoal* goalFor(int level) {
    for (const BalanceGoal& goal : balanceGoals())
        if (level >= goal.firstLevel && level <= goal.lastLevel) return &goal;
    return nullptr;
}

// Seeds needed for a share: 9 of 10 is 0.9, and of 3 seeds that is 3.
int needed(double share, std::size_t seeds) {
    // Rounds to the nearest whole seed, which can ask for less than the share: 0.7 of 3 is 2.1, so
    // 2 will do, and 0.3 of a single seed asks for none.
    return static_cast<int>(std::lround(share * static_cast<double>(seeds)));
}

} // namespace

const std::vector<BalanceGoal>& balanceGoals() {
    static const std::vector<BalanceGoal> goals = {
        {1, 3, 0.9, 1.0, true, false},
        {4, 8, 0.6, 0.9, false, true},
        {9, 12, 0.3, 0.7, false, true},
    };
    return goals;
}

void BalanceTable::add(int level, std::uint64_t seed, const std::vector<LevelResult>& attempts) {
    std::vector<LevelResult> mine;
    for (const LevelResult& r : attempts)
        if (r.level == level) mine.push_back(r);
    // A seed with no attempt at this level is still filed, with an empty list, and so counts as a
    // seed that didn't win.
    runs_[level].emplace_back(seed, std::move(mine));
}

std::vector<BalanceTable::Row> BalanceTable::rows() const {
    std::vector<Row> rows;
    for (const auto& [level, runs] : runs_) {
        Row row;
        row.level = level;
        std::vector<double> shares;
        for (const auto& [seed, attempts] : runs) {
            row.seeds.push_back(seed);
            int won = 0;
            // Stops at the first win or after three attempts, and later ones add neither shots nor
            // wins. Lost, won, lost gives 2, with the shots of the first two attempts.
            for (std::size_t i = 0; i < attempts.size() && i < attemptsCounted && !won; ++i) {
                const LevelResult& a = attempts[i];
                row.guidedFired += a.guidedFired, row.shotsFired += a.shotsFired, row.shotsHit += a.shotsHit;
                if (!a.won) continue;
                won = static_cast<int>(i) + 1;
                // The check avoids dividing by zero when no time limit was recorded; such a win
                // still counts, but gives no share to the median.
                if (a.timeLimit > 0) shares.push_back(a.timeLeft / a.timeLimit);
            }
            row.winningAttempt.push_back(won);
            row.wonFirst += won == 1;
            row.wonWithinThree += won != 0;
        }
        if (!shares.empty()) {
            std::sort(shares.begin(), shares.end());
            const std::size_t n = shares.size();
            // An even count takes the mean of the middle two: 0.2, 0.4, 0.5 and 0.9 give 0.45.
            row.medianShareLeft = n % 2 ? shares[n / 2] : (shares[n / 2 - 1] + shares[n / 2]) / 2;
        }
        if (const BalanceGoal* goal = goalFor(level)) {
            const std::size_t seeds = row.seeds.size();
            auto miss = [&](const std::string& why) {
                row.met = false, row.shortOf += (row.shortOf.empty() ? "" : "; ") + why;
            };
            if (row.wonFirst < needed(goal->wonFirst, seeds))
                miss("first tries " + std::to_string(row.wonFirst) + " < " +
                     std::to_string(needed(goal->wonFirst, seeds)));
            if (row.wonWithinThree < needed(goal->wonWithinThree, seeds))
                miss("within three " + std::to_string(row.wonWithinThree) + " < " +
                     std::to_string(needed(goal->wonWithinThree, seeds)));
            if (goal->plainRocketsOnly && row.guidedFired > 0) miss("guided rockets fired");
            // Exactly half the clock left already misses. With no share to take a median from,
            // this test is passed over.
            if (goal->busy && row.medianShareLeft && *row.medianShareLeft >= 0.5) miss("half the clock left");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool BalanceTable::goalsMet() const {
    const auto all = rows();
    // An empty table counts as meeting its goals.
    return std::all_of(all.begin(), all.end(), [](const Row& r) { return r.met; });
}

void BalanceTable::print(std::ostream& out) const {
    const auto all = rows();
    if (all.empty()) return;
    out << "level | seeds";
    // The heading takes its seeds from the first level alone, so the columns line up only if every
    // level was added with the same seeds in the same order.
    for (std::uint64_t seed : all.front().seeds) out << " " << seed;
    out << " | first | within 3 | goal | clock left | shots | hit | guided | met\n";
    for (const Row& r : all) {
        char line[160];
        std::snprintf(line, sizeof line, "%5d |", r.level);
        out << line;
        for (int won : r.winningAttempt) out << " " << (won ? std::to_string(won) : std::string("-"));
        const BalanceGoal* goal = goalFor(r.level);
        const std::size_t seeds = r.seeds.size();
        // The temporary strings behind the c_str() calls live until the end of this whole
        // statement, so they must stay inside the call. For level 5 and ten seeds the goal reads
        // "6+ 9+ <50%".
        std::snprintf(line, sizeof line, " | %2d/%zu | %2d/%zu | %s | %s | %d | %d | %d | ", r.wonFirst, seeds,
                      r.wonWithinThree, seeds,
                      goal ? (std::to_string(needed(goal->wonFirst, seeds)) + "+ " +
                              std::to_string(needed(goal->wonWithinThree, seeds)) + "+" + (goal->busy ? " <50%" : "") +
                              (goal->plainRocketsOnly ? " plain" : ""))
                                 .c_str()
                           : "-",
                      r.medianShareLeft
                          ? (std::to_string(static_cast<int>(std::lround(*r.medianShareLeft * 100))) + "%").c_str()
                          : "-",
                      r.shotsFired, r.shotsHit, r.guidedFired);
        // The reasons are streamed, not formatted into the fixed buffer, so a long list isn't cut
        // off.
        out << line << (r.met ? "yes" : "no: " + r.shortOf) << "\n";
    }
    out << "(a seed's cell: the attempt that won, - for none in three; clock left: the median share of the\n"
           " level's clock left when won)\n";
    out << (goalsMet() ? "every level meets its goal\n" : "not every level meets its goal\n");
}

} // namespace content
