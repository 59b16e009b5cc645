/*
 * Gives a renderer its own material on demand, builds child objects for composed models, and lists
 * the renderer with the RenderWorld while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// Only the first call copies, or makes a default material when none is set; later calls return the
// same one. setMaterial clears ownCopy_, so the next call copies the new material.
Material& MeshRenderer::material() {
    if (!ownCopy_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownCopy_ = true;
    }
    return *sharedMaterial;
}

MeshRenderer& MeshRenderer::addPart(Transform& parent, std::string name, std::shared_ptr<Mesh> mesh,
                                    std::shared_ptr<Material> material, const Vec3& localPosition,
                                    const Vec3& localScale, const Vec3& localEulerDegrees) {
    GameObject& part = parent.gameObject().engine().createObject(std::move(name), &parent);
    part.transform().setLocalPosition(localPosition);
    part.transform().setLocalScale(localScale);
    part.transform().setLocalEulerAngles(localEulerDegrees);
    return part.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

void MeshRenderer::onEnable() { engine().system<RenderWorld>().add(*this); }

void MeshRenderer::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

} // namespace engine
