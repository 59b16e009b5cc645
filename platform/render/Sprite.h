#pragma once
// A picture for UI images and sprite renderers: a tint over an optional
// procedural texture. Sprites are shared by pointer; the weapon wheel finds a
// picture's place in its list by comparing pointers.

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string spriteName, Color spriteColor = Color::white(),
                    std::shared_ptr<Texture> spriteTexture = nullptr)
        : name(std::move(spriteName)), color(spriteColor), texture(std::move(spriteTexture)) {}

    static std::shared_ptr<Sprite> make(std::string name, Color color = Color::white(),
                                        std::shared_ptr<Texture> texture = nullptr) {
        return std::make_shared<Sprite>(std::move(name), color, std::move(texture));
    }

    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> texture; // null: a flat quad of `color`
};

} // namespace engine
