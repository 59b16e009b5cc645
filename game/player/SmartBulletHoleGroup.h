#pragma once
// A surface tag with its decal settings; kept for scene data, read by no weapon.

#include <memory>
#include <string>

namespace engine {
class Material;
}

struct PhysicMaterial {};
struct BulletHolePool {};

struct SmartBulletHoleGroup {
    std::string tag = "Everything";
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<PhysicMaterial> physicMaterial;
    std::shared_ptr<BulletHolePool> bulletHole;

    SmartBulletHoleGroup() = default;
    SmartBulletHoleGroup(std::string t, std::shared_ptr<engine::Material> m, std::shared_ptr<PhysicMaterial> p,
                         std::shared_ptr<BulletHolePool> b)
        : tag(std::move(t)), material(std::move(m)), physicMaterial(std::move(p)), bulletHole(std::move(b)) {}
};
