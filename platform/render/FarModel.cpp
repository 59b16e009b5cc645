#include "platform/render/FarModel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

#include <array>
#include <cmath>
#include <map>

namespace engine {

namespace {

Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4{1}, t.localPosition()) * glm::mat4_cast(t.localRotation()) *
        glm::scale(Mat4{1}, t.localScale());
}

// What one white lit material times a vertex colour can show.
bool plain(const Material& m) {
    return !m.texture && !m.unlit && m.color.a >= 0.999f && m.emission.r == 0 && m.emission.g == 0 && m.emission.b == 0;
}

// Two faces pressed together, one part's against another's (the back of a
// nose cone on the front of a body), can be seen from neither side: both go.
// Corners are compared to a tenth of a millimetre, as parts placed in the
// same spot by different routes differ in the last bits.
void dropFacesPressedTogether(Mesh& mesh) {
    using Corner = std::array<long, 3>;
    using Face = std::array<Corner, 3>;
    const auto corner = [&](std::uint32_t i) {
        const Vec3 p = mesh.vertices[i].position * 1e4f;
        return Corner{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
    };
    // The same face whichever corner it starts from.
    const auto key = [](Corner a, Corner b, Corner c) {
        if (b < a && b < c) return Face{b, c, a};
        if (c < a && c < b) return Face{c, a, b};
        return Face{a, b, c};
    };
    const std::size_t count = mesh.indices.size() / 3;
    std::map<Face, std::vector<std::size_t>> unmatched;
    std::vector<bool> dropped(count, false);
    for (std::size_t t = 0; t < count; ++t) {
        const Corner a = corner(mesh.indices[3 * t]), b = corner(mesh.indices[3 * t + 1]),
                     c = corner(mesh.indices[3 * t + 2]);
        auto facing = unmatched.find(key(a, c, b));
        if (facing != unmatched.end() && !facing->second.empty()) {
            dropped[facing->second.back()] = dropped[t] = true;
            facing->second.pop_back();
        } else {
            unmatched[key(a, b, c)].push_back(t);
        }
    }
    std::size_t kept = 0;
    for (std::size_t t = 0; t < count; ++t)
        if (!dropped[t])
            for (int k = 0; k < 3; ++k) mesh.indices[kept++] = mesh.indices[3 * t + k];
    mesh.indices.resize(kept);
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
        if (part->mesh != was.mesh || part->mesh->version() != was.meshVersion ||
            part->sharedMaterial != was.material || part->gameObject().layer() != was.layer)
            return false;
        const Material& m = materialOf(*part);
        if (m.color != was.color || m.emission != was.emission || m.unlit != was.unlit ||
            m.texture.get() != was.texture)
            return false;
    }
    // Each part's links run from the part up, so a link's parent being the
    // same also means the next link is still alive.
    for (const Link& link : links_) {
        const Transform& t = *link.transform;
        if (t.parent() != link.parent || t.localPosition() != link.position || t.localRotation() != link.rotation ||
            t.localScale() != link.scale)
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
            links_.push_back({t, t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
            placement = localMatrix(*t) * placement;
        }
        if (first) layer_ = partLayer, first = false;
        mergeable = mergeable && plain(m) && partLayer == layer_;
        if (!mergeable) continue;
        const Mesh& shape = part->mesh->farVersion ? *part->mesh->farVersion : *part->mesh;
        copy->append(shape, placement, Vec4{m.color.r, m.color.g, m.color.b, 1});
    }
    if (!mergeable) return;
    dropFacesPressedTogether(*copy);
    if (!copy->indices.empty()) mesh_ = copy->flatShaded();
}

} // namespace engine
