/*
 * Guards access to a line's points by index, converts them to world space, and lists the line with
 * the RenderWorld while it is enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// An index out of range is ignored: the line never grows here, so setPositionCount or setPositions
// comes first.
void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3{0};
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (const Vec3& p : positions) world.push_back(transform().transformPoint(p));
    return world;
}

void LineRenderer::onEnable() { engine().system<RenderWorld>().add(*this); }

void LineRenderer::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

} // namespace engine
