#pragma once
// A polyline through `positions` (a tracer's two points), drawn as a
// camera-facing ribbon with widths and colours blended from start to end.

#include "platform/core/Component.h"
#include "platform/render/Color.h"

#include <vector>

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true; // false: positions are in the object's space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), Vec3{0}); }
    void setPosition(int index, const Vec3& p);
    Vec3 getPosition(int index) const;
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // The points in world space.
    std::vector<Vec3> worldPositions() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
