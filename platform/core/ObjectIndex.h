#pragma once
// Objects by one of their strings (name or tag), so finding them costs a
// hash lookup, not a walk over every object with string compares. Each
// object keeps its position in its bucket, so taking it out is constant time.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class ObjectIndex {
public:
    void add(GameObject& object, const std::string& key, std::size_t& position);
    void remove(GameObject& object, const std::string& key, std::size_t& position);
    // Every object under `key`, active or not; empty when there is none.
    const std::vector<GameObject*>& under(std::string_view key) const;

    // Which of the object's positions this index keeps.
    using PositionOf = std::size_t& (*)(GameObject&);
    explicit ObjectIndex(PositionOf positionOf) : positionOf_(positionOf) {}

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    PositionOf positionOf_;
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> buckets_;
};

} // namespace engine
