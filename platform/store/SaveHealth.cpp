/*
 * Counts failed saves and words the latest one.
 */
#include "platform/store/SaveHealth.h"

#include <utility>

namespace engine {

void SaveHealth::failed(std::string what, std::string why) {
    ++failures_;
    // Overwrites any earlier problem; only the count accumulates.
    lastProblem_ = std::move(what) + " could not be saved: " + std::move(why);
}

} // namespace engine
