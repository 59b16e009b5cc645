#pragma once
// Text placed in the world (the showcase's effect label), facing -Z like a
// sprite. Headless runs keep the text and an approximate size; the backend
// rasterises it with the game's font.

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"

#include <string>

namespace engine {

class TextMesh3D : public Component {
public:
    std::string text;
    float characterSize = 0.1f; // scales the text in the world (see lineHeight)
    int fontSize = 48;          // rasterisation size in pixels
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // World-unit height of one line: characterSize x fontSize / 10.
    float lineHeight() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
    // Approximate extent of the text in world units (before the object's scale).
    Vec2 approximateSize() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
