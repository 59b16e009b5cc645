#include "platform/render/FarModel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace engine {

namespace {

Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4{1}, t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(Mat4{1}, t.localScale());
}

// What one white lit material times a vertex colour can show.
bool plain(const Material& m) {
    return !m.texture && !m.unlit && m.color.a >= 0.999f && m.emission.r == 0 && m.emission.g == 0 && m.emission.b == 0;
}

const Material& materialOf(const MeshRenderer& part) {
    static const Material fallback;
    return part.sharedMaterial ? *part.sharedMaterial : fallback;
}

} // namespace

const std::shared_ptr<Material>& FarModel::material() {
    static const auto white = [] {
        auto m = Material::make(Color::white(), false, "far copy");
        m->flatFaces = true;
        return m;
    }();
    return white;
}

void FarModel::onEnable() { engine().system<RenderWorld>().add(*this); }

void FarModel::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

const std::shared_ptr<Mesh>& FarModel::mesh() {
    if (!built_ || !unchanged()) rebuild();
    return mesh_;
}

bool FarModel::unchanged() const {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const MeshRenderer* part = parts_[i].get();
        if (!part || !part->isActiveAndEnabled()) return false;
        const Part& was = seen_[i];
        if (part->mesh != was.mesh || part->mesh->version() != was.meshVersion || part->sharedMaterial != was.material ||
            part->gameObject().layer() != was.layer)
            return false;
        const Material& m = materialOf(*part);
        if (m.color != was.color || m.emission != was.emission || m.unlit != was.unlit || m.texture.get() != was.texture)
            return false;
    }
    for (const Link& link : links_) {
        const Transform& t = *link.transform;
        if (t.localPosition() != link.position || t.localRotation() != link.rotation || t.localScale() != link.scale)
            return false;
    }
    return true;
}

void FarModel::rebuild() {
    built_ = true;
    parts_.clear();
    seen_.clear();
    links_.clear();
    mesh_.reset();
    auto copy = std::make_shared<Mesh>();
    copy->name = "Far copy";
    bool mergeable = true;
    bool first = true;
    for (MeshRenderer* part : gameObject().getComponentsInChildren<MeshRenderer>()) {
        if (!part->isActiveAndEnabled() || !part->mesh) continue;
        const Material& m = materialOf(*part);
        const int partLayer = part->gameObject().layer();
        parts_.emplace_back(part);
        seen_.push_back({part->mesh, part->mesh->version(), part->sharedMaterial, m.color, m.emission, m.texture.get(),
                         partLayer, m.unlit});
        // The part's place in this object's space, and what it is made of.
        Mat4 placement{1};
        for (const Transform* t = &part->transform(); t && t != &transform(); t = t->parent()) {
            links_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
            placement = localMatrix(*t) * placement;
        }
        if (first) layer_ = partLayer, first = false;
        mergeable = mergeable && plain(m) && partLayer == layer_;
        if (!mergeable) continue;
        const Mesh& shape = part->mesh->farVersion ? *part->mesh->farVersion : *part->mesh;
        copy->append(shape, placement, Vec4{m.color.r, m.color.g, m.color.b, 1});
    }
    if (mergeable && !copy->indices.empty()) mesh_ = copy->flatShaded();
}

} // namespace engine
