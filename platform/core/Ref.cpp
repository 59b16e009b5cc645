/*
 * Hands out slots to tracked objects and takes them back, with a generation per slot that tells a
 * new tenant from the old one.
 */
#include "platform/core/Ref.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

namespace {
// Slots of dead objects, reused most recent first.
std::uint32_t* freeSlots = nullptr;
std::uint32_t freeCount = 0;
std::uint32_t used = 0;
std::uint32_t capacity = 0;

template <class V>
V* grown(V* storage, std::uint32_t count) {
    auto* more = static_cast<V*>(std::realloc(storage, sizeof(V) * count));
    if (!more) throw std::bad_alloc();
    return more;
}
} // namespace

std::uint32_t RefSlots::acquire() {
    if (freeCount > 0) return freeSlots[--freeCount];
    if (used == capacity) {
        const std::uint32_t bigger = capacity ? capacity * 2 : 1024;
        generations_ = grown(generations_, bigger);
        // Kept as large as generations_, so release can push a slot without a size check.
        freeSlots = grown(freeSlots, bigger);
        std::memset(generations_ + capacity, 0, sizeof(std::uint32_t) * (bigger - capacity));
        capacity = bigger;
    }
    generations_[used] = 1; // a default Ref (generation 0) never matches
    return used++;
}

void RefSlots::release(std::uint32_t slot) {
    // A Ref taken at generation 5 stops matching once this reads 6; on wrap-around 0 is skipped,
    // as it belongs to default Refs.
    if (++generations_[slot] == 0) generations_[slot] = 1;
    freeSlots[freeCount++] = slot;
}

} // namespace engine
