#pragma once
// Layers and layer masks: an object is on one of 32 layers (GameObject::layer);
// a mask has one bit per layer. Queries and the collision matrix use them.

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int layerCount = 32;
inline constexpr LayerMask allLayers = 0xffffffffu;

constexpr LayerMask layerBit(int layer) { return (layer >= 0 && layer < layerCount) ? (LayerMask{1} << layer) : 0; }

} // namespace engine
