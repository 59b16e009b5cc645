#pragma once
// A simple surface: a colour lit by the scene's lights (Lambert plus
// ambient), or shown as is when unlit, plus an emission that lighting does not
// darken. Materials are shared; a renderer's material() gives it its own copy.

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(Color materialColor, bool isUnlit = false, std::string materialName = {})
        : name(std::move(materialName)), color(materialColor), unlit(isUnlit) {}

    static std::shared_ptr<Material> make(Color color, bool unlit = false, std::string name = {}) {
        return std::make_shared<Material>(color, unlit, std::move(name));
    }

    std::string name;
    Color color = Color::white();
    Color emission = Color::black(); // added after lighting
    bool unlit = false;
    // Each triangle lit as one by its last vertex, for meshes made by
    // Mesh::flatShaded (the far copies of models).
    bool flatFaces = false;
    std::shared_ptr<Texture> texture; // optional, multiplied with the colour
};

} // namespace engine
