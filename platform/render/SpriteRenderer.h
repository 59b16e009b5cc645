#pragma once
// A flat picture in the world (the showcase's 2D scene), one unit square
// scaled by the object, facing -Z. The drawn colour is the sprite's colour x
// `color` x the material's colour; material() is this renderer's own
// material instance, made on first use.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    Vec2 size{1, 1};      // world units before the object's scale
    int sortingOrder = 0; // higher draws later

    Material& material();
    const Material* materialIfAny() const { return material_.get(); }
    Color drawColor() const;

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Material> material_;
};

} // namespace engine
