#pragma once
// The low-poly pieces the scenes are built from: light, ground, buildings,
// aircraft, tanks and barrels, each a small tree of coloured meshes.

#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <string>

namespace engine {
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content {

void addSun(engine::Engine& engine, const engine::Vec3& eulerDegrees = {50, -30, 0});
engine::GameObject& ground(engine::Engine& engine, float size, engine::Color color);
engine::GameObject& building(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const engine::Vec3& position, const engine::Vec3& size, engine::Color color);
engine::GameObject& aircraft(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const engine::Vec3& position, float headingDegrees, engine::Color color);
engine::GameObject& tank(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                         const engine::Vec3& position, float headingDegrees, engine::Color color);
engine::GameObject& barrel(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                           const engine::Vec3& position);

} // namespace content
