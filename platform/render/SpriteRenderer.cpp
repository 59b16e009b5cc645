/*
 * Registers the renderer with the RenderWorld while it is enabled and multiplies its colours for
 * drawing.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

Material& SpriteRenderer::material() {
    if (!material_) material_ = std::make_shared<Material>(Color::white(), true, "Sprite");
    return *material_;
}

Color SpriteRenderer::drawColor() const {
    Color c = sprite ? sprite->color * color : color;
    // Reads the field instead of calling material(), so asking for the colour never creates a
    // material.
    if (material_) c = c * material_->color;
    return c;
}

void SpriteRenderer::onEnable() { engine().system<RenderWorld>().add(*this); }

void SpriteRenderer::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

} // namespace engine
