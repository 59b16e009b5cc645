#pragma once
// Draws one procedural mesh with one material at the object's transform.
// `sharedMaterial` is the material as configured (often shared by many
// renderers); material() makes and returns this renderer's own copy, so a
// tint does not spread; setMaterial swaps the material (a wreck's burnt look).

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;

    Material& material();
    void setMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m), ownCopy_ = false; }

    // One part of a composed model: a child object named `name` under
    // `parent` with its own mesh and material, placed in the parent's space.
    static MeshRenderer& addPart(Transform& parent, std::string name, std::shared_ptr<Mesh> mesh,
                                 std::shared_ptr<Material> material, const Vec3& localPosition = Vec3{0},
                                 const Vec3& localScale = Vec3{1}, const Vec3& localEulerDegrees = Vec3{0});

    // Set by the renderer: the view in which its object's FarModel copy was
    // drawn in this part's place, so the part itself is not drawn there.
    std::uint64_t coveredInView = 0;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    bool ownCopy_ = false;
    std::size_t renderSlot_ = 0; // where RenderWorld lists this renderer while it is enabled
};

} // namespace engine
