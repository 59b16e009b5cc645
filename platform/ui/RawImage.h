#pragma once
// A texture drawn in a UI rectangle (the pain overlay, ad pictures).

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UvRect.h"

#include <memory>

namespace engine {

class RawImage : public Graphic {
public:
    RawImage() = default;
    explicit RawImage(std::shared_ptr<Texture> t, Color c = Color::white()) : texture(std::move(t)) { color = c; }

    std::shared_ptr<Texture> texture; // null: a flat rectangle of `color`
    UvRect uvRect;
};

} // namespace engine
