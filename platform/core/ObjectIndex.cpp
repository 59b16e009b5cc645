#include "platform/core/ObjectIndex.h"

namespace engine {

void ObjectIndex::add(GameObject& object, const std::string& key, std::size_t& position) {
    auto& bucket = buckets_[key];
    position = bucket.size();
    bucket.push_back(&object);
}

void ObjectIndex::remove(GameObject& object, const std::string& key, std::size_t& position) {
    const auto found = buckets_.find(std::string_view(key));
    if (found == buckets_.end()) return;
    auto& bucket = found->second;
    if (position >= bucket.size() || bucket[position] != &object) return;
    if (position + 1 != bucket.size()) {
        bucket[position] = bucket.back();
        positionOf_(*bucket[position]) = position;
    }
    bucket.pop_back();
    // The bucket stays, empty: names and tags come back, and keeping it saves
    // an allocation each time they do.
}

const std::vector<GameObject*>& ObjectIndex::under(std::string_view key) const {
    static const std::vector<GameObject*> none;
    const auto found = buckets_.find(key);
    return found == buckets_.end() ? none : found->second;
}

} // namespace engine
