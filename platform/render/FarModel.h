#pragma once
// A model built of several mesh parts (MeshRenderer::addPart), drawn as one
// coarse mesh while the whole of it is seen small: each part's far version
// (or the part itself, when it has none) in its place and colour, merged into
// one flat-shaded mesh with a vertex per corner (Mesh::flatShaded) and
// without the faces pressed together where parts meet. A far model costs one
// instance where its parts cost one each, and fewer vertices (an aircraft:
// 47 where its parts have 124).
// The renderer draws the copy in the parts' place only while the model's
// bounding sphere covers fewer than Mesh::farPixels across the screen, which
// is further away than where the parts' own far versions take over: flat
// parts look exactly as they would, round ones show their few facets.
//
// The copy is made when first asked for and made again when a part changes
// mesh, material, colour, place or layer, or stops being drawn: it always
// shows the parts as they are (a wreck's burnt look included). Parts that one
// plain lit material cannot show (textured, see-through, glowing or unlit
// ones) keep the model drawn part by part. Parts that join later are drawn
// on their own, as usual.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Texture;

class FarModel : public Component {
public:
    // The copy of the parts as they are now, in this object's space; null
    // when there are none or they cannot be merged.
    const std::shared_ptr<Mesh>& mesh();
    // The parts the copy stands in for, and the layer they are all on.
    const std::vector<Ref<MeshRenderer>>& parts() const { return parts_; }
    int layer() const { return layer_; }
    // White and lit: the copy carries its parts' colours in its vertices.
    static const std::shared_ptr<Material>& material();

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    // What a part looked like when the copy was made.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::uint64_t meshVersion;
        std::shared_ptr<Material> material;
        Color color, emission;
        const Texture* texture;
        int layer;
        bool unlit;
    };
    // A transform between a part and this object, and its local frame then.
    struct Link {
        const Transform* transform;
        const Transform* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    bool unchanged() const;
    void rebuild();

    std::vector<Ref<MeshRenderer>> parts_;
    std::vector<Part> seen_;
    std::vector<Link> links_;
    std::shared_ptr<Mesh> mesh_;
    int layer_ = 0;
    bool built_ = false;
    std::size_t renderSlot_ = 0; // where RenderWorld lists this model while it is enabled
};

} // namespace engine
