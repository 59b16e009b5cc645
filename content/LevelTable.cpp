/*
 * Adds up a level's targets from its lists at each call, so the totals follow any change to them.
 */
#include "content/LevelTable.h"

namespace content {

int LevelDesign::aircraftCount() const {
    int n = 0;
    for (const AircraftWave& wave : aircraft) n += wave.count;
    return n;
}

int LevelDesign::soldierCount() const {
    int n = static_cast<int>(soldiers.size());
    for (const SpawnPoint& spawn : spawners) n += spawn.enemy == SpawnedEnemy::Soldier ? 1 : 0;
    return n;
}

int LevelDesign::targets() const {
    int barrels = 0;
    for (const auto& chain : explosiveChains) barrels += static_cast<int>(chain.size());
    // Uses soldiers.size() because soldierCount() includes soldier spawners, which spawners.size()
    // already counts.
    return aircraftCount() + static_cast<int>(tanks.size()) + barrels + static_cast<int>(soldiers.size()) +
        static_cast<int>(spawners.size());
}

} // namespace content
