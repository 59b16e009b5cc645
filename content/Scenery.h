#pragma once
// The low-poly pieces the scenes are built from: light, ground, buildings,
// aircraft, tanks, barrels and soldiers, each a small tree of coloured
// meshes. The ground and buildings are solid (box colliders), so the
// navigation mesh is baked from them and wrecks and bombs land on them.

#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <string>

namespace engine {
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content {

// The layer of the ground's own collider: solid for bodies, bombs and wrecks
// everywhere, but left out of the navigation mesh, which is baked from a
// walkable field of its own (a bake of the whole ground would cost a second).
inline constexpr int solidGroundLayer = 9;

void addSun(engine::Engine& engine, const engine::Vec3& eulerDegrees = {50, -30, 0});
engine::GameObject& ground(engine::Engine& engine, float size, engine::Color color);
// An invisible floor, flush with the ground, that ground enemies walk on.
engine::GameObject& walkableField(engine::Engine& engine, const engine::Vec3& centre, float width, float depth);
engine::GameObject& building(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const engine::Vec3& position, const engine::Vec3& size, engine::Color color);
engine::GameObject& aircraft(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const engine::Vec3& position, float headingDegrees, engine::Color color);
engine::GameObject& tank(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                         const engine::Vec3& position, float headingDegrees, engine::Color color);
engine::GameObject& barrel(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                           const engine::Vec3& position);
// A soldier on foot with a rifle, 1.8 m tall, feet at `position`.
engine::GameObject& soldier(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                            const engine::Vec3& position, float headingDegrees, engine::Color color);

} // namespace content
